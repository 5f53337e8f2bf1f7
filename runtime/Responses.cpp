#include "runtime/Responses.h"

#include <cctype>
#include <vector>

#include <boost/make_shared.hpp>

#include "interface/IMCDDbResponse.h"
#include "runtime/KeyText.h"
#include "runtime/Response.h"
#include "system/ErrorRaise.h"
#include "system/Log.h"

bool IsResponseHexText(const std::string& text)
{
    if (text.size() % 2 != 0)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

CMCDResponses::CMCDResponses(asam::IMCDDbResponses* dbResponses, CDataMediator* mediator)
    : m_dbResponses(dbResponses), m_mediator(mediator)
{
}

CMCDResponses::~CMCDResponses() = default;

asam::IMCDResponse* CMCDResponses::GetItemByIndex(std::uint32_t index)
{
    auto name = m_byIndex.find(index);
    if (index == 0 || index > GetCount() || name == m_byIndex.end())
        RaiseError(asam::mcd::eRT_INDEX_OUT_OF_RANGE, mcderr::kParameterization, ErrorSite(*this, "::GetItemByIndex"));
    return m_byName.at(name->second).get();
}

void CMCDResponses::DecodeResponseText(const std::string& text)
{
    // The responses of the last decoding go first, so that no value of an earlier text is served
    // for this one, whatever happens below.
    m_byName.clear();
    m_byIndex.clear();
    if (!m_dbResponses)
        throw mcderr::Failure();
    const bool decodable = IsResponseHexText(text);
    // Digits are read in either case; the responses decode the upper-case form.
    std::string digits = text;
    if (decodable)
        for (char& c : digits)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::uint32_t count = m_dbResponses->GetCount();
    std::vector<std::pair<std::string, boost::shared_ptr<CMCDResponse>>> built;
    for (std::uint32_t i = 1; i <= count; ++i) {
        asam::IMCDDbResponse* dbResponse = m_dbResponses->GetItemByIndex(i);
        if (!dbResponse)
            throw mcderr::Failure();
        char longName[256] = {};
        dbResponse->GetLongName(longName);
        longName[sizeof longName - 1] = '\0';
        WriteLog("=====>%d-%d Response:%s", static_cast<int>(i), static_cast<int>(count), longName);

        boost::shared_ptr<CMCDResponse> response;
        try {
            response = boost::make_shared<CMCDResponse>(dbResponse, i, digits, decodable, NewUuidText(), m_mediator);
            response->MatchPdu();
        } catch (...) {
            continue;  // this response is left out; the others are built as usual
        }
        NameSlot shortName = {};
        dbResponse->GetShortName(shortName);
        shortName[sizeof shortName - 1] = '\0';
        built.emplace_back("#RtGen_" + std::string(shortName) + "_" + std::to_string(i), response);
    }
    // Both maps are filled together and only from this decoding: positions 1 to GetCount.
    for (auto& entry : built) {
        if (!m_byName.emplace(entry.first, entry.second).second)
            continue;
        m_byIndex.emplace(static_cast<std::uint32_t>(m_byIndex.size() + 1), entry.first);
    }
}
