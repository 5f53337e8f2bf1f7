#include "runtime/Request.h"

#include "system/TextHelpers.h"

CMCDRequest::CMCDRequest(asam::IMCDDbRequest* dbRequest, const std::string& keyText, CDataMediator* mediator)
    : m_dbRequest(dbRequest), m_keyText(keyText), m_mediator(mediator)
{
}

CMCDRequest::~CMCDRequest() = default;

void CMCDRequest::GetPdu(LongValueText* pdu)
{
    if (!pdu)
        return;
    pdu->type = 255;
    pdu->text[0] = '\0';
}
