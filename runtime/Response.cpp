/*
 * Keeps the parameters of one response text and answers from them. MatchPdu decodes the text into
 * a new set; without it, the first GetResponseParameters builds the set from the database
 * response. GetPdu and IsLengthConsistent ask HasError first and stop on an error. The set is
 * built and replaced under m_mutex, and the mediator's entries for the key text are released only
 * after the parameters are dropped.
 */
#include "runtime/Response.h"

#include <cstring>

#include "coding/PduTextBuilder.h"
#include "interface/IMCDDbResponse.h"
#include "interface/IMCDResponseParameter.h"
#include "runtime/ResponseParameter.h"
#include "system/ErrorRaise.h"
#include "system/TextHelpers.h"

CMCDResponse::CMCDResponse(asam::IMCDDbResponse* dbResponse, std::uint32_t position, const std::string& pduText,
                           bool decodable, const std::string& keyText, CDataMediator* mediator)
    : m_dbResponse(dbResponse),
      m_position(position),
      m_pduText(pduText),
      m_decodable(decodable),
      m_keyText(keyText),
      m_mediator(mediator)
{
}

CMCDResponse::~CMCDResponse()
{
    // The parameters withdraw from the mediator first, then the key's entries go.
    m_parameters.reset();
    ReleaseResponseKey(m_mediator, m_keyText);
}

void CMCDResponse::GetDescription(char* description) { m_dbResponse->GetDescription(description); }

void CMCDResponse::GetLongName(char* longName) { m_dbResponse->GetLongName(longName); }

void CMCDResponse::GetShortName(char* shortName)
{
    m_dbResponse->GetShortName(shortName);
    MakeRuntimeGeneratedName(shortName, static_cast<std::int32_t>(m_position));
}

asam::IMCDResponseParameters* CMCDResponse::GetResponseParameters()
{
    // The parameters are built once and then kept. If the build yields none, the pointer stays
    // null and the next call tries again.
    boost::mutex::scoped_lock lock(m_mutex);
    // A text that is not hexadecimal gives no parameters at all, not those of the database.
    if (!m_parameters && m_decodable)
        m_parameters = OrFallback(boost::shared_ptr<CMCDResponseParameters>(),
                                  [&] { return BuildResponseParameters(m_dbResponse, m_keyText, m_mediator); });
    return ResponseParametersInterface(m_parameters.get());
}

void CMCDResponse::MatchPdu()
{
    if (!m_decodable)
        return;
    if (m_pduText.empty()) {
        {
            // The lock covers only this block: GetResponseParameters takes the same mutex, which
            // is not recursive, so calling it with the lock held would deadlock.
            boost::mutex::scoped_lock lock(m_mutex);
            m_parameters.reset();
            ReleaseResponseKey(m_mediator, m_keyText);
        }
        GetResponseParameters();
        return;
    }
    boost::mutex::scoped_lock lock(m_mutex);
    boost::shared_ptr<CMCDResponseParameters> decoded =
        DecodeResponseParameters(m_dbResponse, m_pduText, m_keyText, m_mediator);
    if (decoded)
        m_parameters = decoded;
}

bool CMCDResponse::HasError()
{
    if (!m_decodable)
        return true;
    CMCDResponseParameters* parameters = nullptr;
    {
        boost::mutex::scoped_lock lock(m_mutex);
        parameters = m_parameters.get();
    }
    return ResponseParametersHaveError(parameters);
}

void CMCDResponse::GetPdu(LongValueText* pdu)
{
    if (!pdu)
        return;
    // This is what the caller gets from each early return below: type 255 with an empty text.
    pdu->type = 255;
    pdu->text[0] = '\0';
    if (HasError())
        return;
    auto* pieces = dynamic_cast<IPduTextParameters*>(ResponseParametersInterface(m_parameters.get()));
    if (!pieces)
        return;
    bool built = false;
    const std::string text = OrFallback(std::string(), [&] {
        CPduTextBuilder builder;
        std::string assembled = builder.BuildFromResponseParameters(*pieces);
        built = !builder.Failed();
        return assembled;
    });
    // A PDU with a piece missing, or one that does not fit the record, is not answered.
    if (!built || text.size() >= sizeof pdu->text)
        return;
    pdu->type = 1;
    // The size test above leaves room for the terminator, which is copied along with the text.
    std::memcpy(pdu->text, text.c_str(), text.size() + 1);
}

bool CMCDResponse::IsLengthConsistent()
{
    if (HasError() || !m_parameters)
        return false;
    // The parameters' length in bits is turned into hexadecimal digits of 4 bits each: 24 bits
    // match a text of 6 digits such as "22F190".
    return ResponseParametersBitLength(m_parameters.get()) / 4 == m_pduText.size();
}
