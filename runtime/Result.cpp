/*
 * Hands out the responses decoded from a stored text and does the decoding only when they are
 * asked for. SetText just stores and marks; GetResponses creates the collection or refills the one
 * it has. The collection object stays the same across later texts, while the responses inside it
 * are replaced.
 */
#include "runtime/Result.h"

#include <boost/make_shared.hpp>

#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/MCDException.h"
#include "runtime/DiagComPrimitive.h"
#include "runtime/Responses.h"
#include "system/ErrorRaise.h"

CMCDResult::CMCDResult(CMCDDiagComPrimitive* primitive, const std::string& text, CDataMediator* mediator)
    : m_primitive(primitive), m_text(text), m_mediator(mediator)
{
}

CMCDResult::~CMCDResult() = default;

void CMCDResult::SetText(const std::string& text)
{
    // Setting an equal text again costs no decoding and keeps the responses already handed out.
    if (text == m_text)
        return;
    m_text = text;
    m_pending = true;
}

asam::IMCDResponses* CMCDResult::GetResponses()
{
    if (!m_responses) {
        return OrFallback<asam::IMCDResponses*>(nullptr, [&]() -> asam::IMCDResponses* {
            asam::IMCDDbResponses* dbResponses = m_primitive->DbPrimitive()->GetDbResponses();
            auto responses = boost::make_shared<CMCDResponses>(dbResponses, m_mediator);
            responses->DecodeResponseText(std::string(m_text));
            // Stored only after decoding succeeded, so a failed first attempt starts afresh at the
            // next call.
            m_responses = responses;
            m_pending = false;
            return m_responses.get();
        });
    }
    if (m_pending) {
        // The flag is cleared only once the text is decoded: a failed decoding is tried again.
        try {
            m_responses->DecodeResponseText(std::string(m_text));
        } catch (asam::CMCDException&) {
            // Passes on unchanged, keeping its own code and location; other exceptions, such as
            // mcderr::Failure, become a consistency error.
            throw;
        } catch (...) {
            RaiseError(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite(*this, "::GetResponses"));
        }
        m_pending = false;
    }
    return m_responses.get();
}
