/*
 * Turns a request's parameters into PDU text and PDU text back into parameters.
 * GetRequestParameters builds the collection once from the database request, GetPdu renders that
 * collection as text, and SetPdu replaces it by one matched against the text handed in. They share
 * m_parameters, while m_keyText is the key under which the mediator holds the request's value
 * table and target entries. Dropping that key therefore clears both, which the destructor and
 * SetPdu rely on.
 */
#include "runtime/Request.h"

#include <cstring>
#include <vector>

#include <boost/make_shared.hpp>

#include "coding/PduTextBuilder.h"
#include "database/DataMediator.h"
#include "database/DbRequest.h"
#include "database/ParamValueTable.h"
#include "runtime/DecodeMediator.h"
#include "runtime/RequestParameter.h"
#include "system/Log.h"

CMCDRequest::CMCDRequest(asam::IMCDDbRequest* dbRequest, const std::string& keyText, CDataMediator* mediator)
    : m_dbRequest(dbRequest), m_keyText(keyText), m_mediator(mediator)
{
}

CMCDRequest::~CMCDRequest()
{
    // The parameters withdraw first; then nothing of the request stays with the mediator.
    m_parameters.reset();
    // An exception leaving a destructor would end the program, so a failing mediator is ignored.
    try {
        decodemediator::DropTable(m_mediator, m_keyText);
        decodemediator::DropTargets(m_mediator, m_keyText);
    } catch (...) {
    }
}

asam::IMCDRequestParameters* CMCDRequest::GetRequestParameters()
{
    boost::mutex::scoped_lock lock(m_mutex);
    if (m_parameters)
        return m_parameters.get();
    try {
        auto parameters = boost::make_shared<CMCDRequestParameters>(this, m_mediator);
        asam::IMCDDbRequestParameters* list = m_dbRequest->GetDbRequestParameters();
        const std::uint32_t count = list->GetCount();
        for (std::uint32_t i = 1; i <= count; ++i) {
            auto* shell = dynamic_cast<CMCDDbRequestParameter*>(list->GetItemByIndex(i));
            if (!shell)
                break;
            parameters->AddDbParameter(shell->GetInnerParameter(), -1);
        }
        // Stored only after the loop, so an exception leaves m_parameters null and the next call
        // builds again. A single parameter that fails does not throw here; it shows up in
        // AnyError.
        m_parameters = parameters;
        return m_parameters.get();
    } catch (...) {
        return nullptr;
    }
}

void CMCDRequest::GetPdu(LongValueText* pdu)
{
    if (!pdu)
        return;
    pdu->type = 255;
    pdu->text[0] = '\0';
    try {
        // Called without holding m_mutex: GetRequestParameters locks it itself, and a boost::mutex
        // cannot be locked twice by one thread.
        if (!m_parameters)
            GetRequestParameters();
        CMCDRequestParameters* parameters = m_parameters.get();
        if (!parameters || parameters->AnyError())
            return;
        CPduTextBuilder builder;
        const std::string text = builder.BuildFromRequestParameters(*parameters);
        // A text exactly as long as the buffer is refused too, because the copy below needs one
        // more byte for the terminating zero.
        if (builder.Failed() || text.size() >= sizeof pdu->text)
            return;
        std::memcpy(pdu->text, text.c_str(), text.size() + 1);
        pdu->type = 1;
    } catch (...) {
        pdu->type = 255;
        pdu->text[0] = '\0';
    }
}

void CMCDRequest::SetPdu(const LongValueText* pdu)
{
    if (!pdu || pdu->type != 3)
        return;
    const std::string text(pdu->text, strnlen(pdu->text, sizeof pdu->text));
    boost::mutex::scoped_lock lock(m_mutex);
    if (text == m_pduText)
        return;
    // What the mediator holds for the request now, to be put back when the text is not taken.
    std::vector<MatchParamInfo> kept;
    try {
        if (const ParamValueTable* table = m_mediator ? m_mediator->FindValueTable(m_keyText) : nullptr)
            for (const auto& entry : table->GetRecords())
                kept.push_back(entry.second);
    } catch (...) {
        kept.clear();
    }
    // The new collection works under the same key text, so the old entries have to go before it is
    // built.
    decodemediator::DropTable(m_mediator, m_keyText);
    decodemediator::DropTargets(m_mediator, m_keyText);
    boost::shared_ptr<CMCDRequestParameters> fresh;
    bool built = false;
    try {
        fresh = boost::make_shared<CMCDRequestParameters>(this, m_mediator);
        fresh->SetRequestList(m_dbRequest->GetDbRequestParameters());
        built = fresh->FillByMatching(SharedPduText(text));
    } catch (...) {
        built = false;
    }
    decodemediator::DropTable(m_mediator, m_keyText);
    if (built) {
        m_pduText = text;
        m_parameters = fresh;
        return;
    }
    // Not taken: the request keeps its parameters and the mediator what it held for them.
    fresh.reset();
    // The order matters: DropTargets clears what the failed attempt left under the key, and only
    // then do the old parameters register their links again.
    try {
        decodemediator::DropTargets(m_mediator, m_keyText);
        if (m_parameters)
            for (CMCDRequestParameter* parameter : m_parameters->Parameters())
                parameter->RegisterAgain();
        for (const MatchParamInfo& record : kept)
            decodemediator::File(m_mediator, m_keyText, record);
    } catch (...) {
    }
    WriteLog("SetPdu: the PDU text was not taken, the request keeps its parameters");
}
