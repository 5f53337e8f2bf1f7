// The runtime request of a primitive, made on the primitive's first GetRequest from its database
// request under a key text of its own. It answers its object type and its database request;
// building its parameters and its PDU is the request side's work.
#ifndef MCD_RUNTIME_REQUEST_H
#define MCD_RUNTIME_REQUEST_H

#include <string>

#include "interface/IMCDRequest.h"

class CDataMediator;

class CMCDRequest : public asam::IMCDRequest {
public:
    CMCDRequest(asam::IMCDDbRequest* dbRequest, const std::string& keyText, CDataMediator* mediator);
    virtual ~CMCDRequest();
    CMCDRequest(const CMCDRequest&) = delete;
    CMCDRequest& operator=(const CMCDRequest&) = delete;

    asam::mcd::MCDObjectType GetObjectType() override { return asam::mcd::eMCDREQUEST; }
    asam::IMCDDbRequest* GetDbObject() override { return m_dbRequest; }
    // Without parameters there is no PDU: type 255 and an empty text.
    void GetPdu(LongValueText* pdu) override;
    // No parameters are built yet: null.
    asam::IMCDRequestParameters* GetRequestParameters() override { return nullptr; }
    // Matching a PDU handed in comes with the request side: nothing changes yet.
    void SetPdu(const LongValueText*) override {}

    const std::string& KeyText() const { return m_keyText; }
    CDataMediator* Mediator() const { return m_mediator; }

private:
    asam::IMCDDbRequest* m_dbRequest;
    std::string m_keyText;
    CDataMediator* m_mediator;
};

#endif
