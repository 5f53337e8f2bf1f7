// The result of a runtime primitive: the response text last handed in and the responses decoded
// from it. The text is decoded at the first GetResponses after it changed; a decoding that fails
// leaves the text pending, so the next call decodes it again.
#ifndef MCD_RUNTIME_RESULT_H
#define MCD_RUNTIME_RESULT_H

#include <string>

#include <boost/shared_ptr.hpp>

#include "interface/IMCDResult.h"

class CDataMediator;
class CMCDDiagComPrimitive;
class CMCDResponses;

class CMCDResult : public asam::IMCDResult {
public:
    CMCDResult(CMCDDiagComPrimitive* primitive, const std::string& text, CDataMediator* mediator);
    ~CMCDResult();
    CMCDResult(const CMCDResult&) = delete;
    CMCDResult& operator=(const CMCDResult&) = delete;

    asam::mcd::MCDObjectType GetObjectType() override { return asam::mcd::eMCDRESULT; }
    // Null when the primitive has no database responses or the first decoding fails; database
    // errors of a later decoding reach the caller.
    asam::IMCDResponses* GetResponses() override;

    // A text that differs from the stored one replaces it and sets the pending flag.
    void SetText(const std::string& text);
    bool Pending() const { return m_pending; }
    const std::string& Text() const { return m_text; }

private:
    bool m_pending = true;
    CMCDDiagComPrimitive* m_primitive;
    std::string m_text;
    boost::shared_ptr<CMCDResponses> m_responses;
    CDataMediator* m_mediator;
};

#endif
