/*
 * Builds a request's parameter collection on first demand and reads its default PDU from the
 * engine element. Failures of the default PDU share one error code, while the pass-through calls
 * go straight to the engine element.
 */
#include "database/DbRequest.h"

#include "database/DbLazyChild.h"
#include "system/TextHelpers.h"

asam::IMCDDbRequestParameters* CMCDDbRequest::GetDbRequestParameters()
{
    return GetLazyChild(
        m_parameters, "MCDDbRequest::GetDbRequestParameters", MissingChild::kConsistencyError,
        [this] { return Element().GetRequestParameterList(); },
        OwnedCollectionSetup<CMCDDbRequest, CDataMediator>{this, m_mediator});
}

void CMCDDbRequest::GetDefaultPDU(ValueText* pdu)
{
    Guarded(asam::mcd::eDB_NO_DEFAULT_VALUE, mcderr::kDatabase, ErrorSite("MCDDbRequest::GetDefaultPDU"), [&] {
        // A null target takes the same path as an engine failure: the guard turns it into
        // eDB_NO_DEFAULT_VALUE.
        if (!pdu)
            throw mcderr::Failure();
        ValueText fresh{};
        Element().GetDefaultPdu(&fresh);
        CopyValueText(fresh, *pdu);
        // Tested after the copy, so the caller's record is already overwritten when an empty text
        // raises the error.
        if (pdu->text[0] == '\0')
            throw mcderr::Failure();
    });
}

std::int32_t CMCDDbRequest::PassThroughA()
{
    return ForwardToElement("::PassThroughA", [](OdxRequestElement& e) { return e.PassThroughA(); });
}

std::int32_t CMCDDbRequest::PassThroughB()
{
    return ForwardToElement("::PassThroughB", [](OdxRequestElement& e) { return e.PassThroughB(); });
}

std::int32_t CMCDDbRequest::PassThroughC()
{
    return ForwardToElement("::PassThroughC", [](OdxRequestElement& e) { return e.PassThroughC(); });
}

std::int32_t CMCDDbRequest::PassThroughD()
{
    return ForwardToElement("::PassThroughD", [](OdxRequestElement& e) { return e.PassThroughD(); });
}

std::int32_t CMCDDbRequest::PassThroughE()
{
    return ForwardToElement("::PassThroughE", [](OdxRequestElement& e) { return e.PassThroughE(); });
}
