// The runtime request of a primitive, made on the primitive's first GetRequest from its database
// request under a key text of its own. It builds its parameters on the first GetRequestParameters,
// assembles its PDU from their coded values, or rebuilds them by matching a PDU handed in. Its
// value table and target entries leave the data mediator when it is destroyed.
#ifndef MCD_RUNTIME_REQUEST_H
#define MCD_RUNTIME_REQUEST_H

#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "interface/IMCDRequest.h"

class CDataMediator;
class CMCDRequestParameters;

class CMCDRequest : public asam::IMCDRequest {
public:
    CMCDRequest(asam::IMCDDbRequest* dbRequest, const std::string& keyText, CDataMediator* mediator);
    virtual ~CMCDRequest();
    CMCDRequest(const CMCDRequest&) = delete;
    CMCDRequest& operator=(const CMCDRequest&) = delete;

    asam::mcd::MCDObjectType GetObjectType() override { return asam::mcd::eMCDREQUEST; }
    asam::IMCDDbRequest* GetDbObject() override { return m_dbRequest; }
    // Type 1 and the assembled PDU, or type 255 and an empty text while a parameter is in error,
    // a piece cannot be encoded or the text does not fit. Builds the parameters when there are
    // none yet. Never raises.
    void GetPdu(LongValueText* pdu) override;
    asam::IMCDRequestParameters* GetRequestParameters() override;
    // Type 3 and a text other than the last one taken: the parameters are rebuilt by matching it.
    // When matching cannot build them, the request keeps what it had and the text is not taken.
    void SetPdu(const LongValueText* pdu) override;

    const std::string& KeyText() const { return m_keyText; }
    CDataMediator* Mediator() const { return m_mediator; }
    // The last PDU text taken by SetPdu.
    const std::string& PduText() const { return m_pduText; }
    CMCDRequestParameters* Parameters() const { return m_parameters.get(); }

private:
    asam::IMCDDbRequest* m_dbRequest;
    boost::shared_ptr<CMCDRequestParameters> m_parameters;
    std::string m_pduText;
    std::string m_keyText;
    boost::mutex m_mutex;
    CDataMediator* m_mediator;
};

#endif
