#include "database/DbFaultMemory.h"

#include <boost/make_shared.hpp>

std::int32_t CMCDDbDiagTroubleCode::PassThroughA()
{
    return ForwardToElement("::PassThroughA", [](OdxDiagTroubleCodeElement& e) { return e.PassThroughA(); });
}

void CMCDDbDiagTroubleCode::GetEmptyText(char* text)
{
    if (text)
        text[0] = '\0';
}

std::int32_t CMCDDbDiagTroubleCode::PassThroughB()
{
    return ForwardToElement("::PassThroughB", [](OdxDiagTroubleCodeElement& e) { return e.PassThroughB(); });
}

std::int32_t CMCDDbDiagTroubleCode::PassThroughC()
{
    return ForwardToElement("::PassThroughC", [](OdxDiagTroubleCodeElement& e) { return e.PassThroughC(); });
}

std::int32_t CMCDDbDiagTroubleCode::PassThroughD()
{
    return ForwardToElement("::PassThroughD", [](OdxDiagTroubleCodeElement& e) { return e.PassThroughD(); });
}

std::int32_t CMCDDbDiagTroubleCode::PassThroughE()
{
    return ForwardToElement("::PassThroughE", [](OdxDiagTroubleCodeElement& e) { return e.PassThroughE(); });
}

CMCDDbFaultMemory::CMCDDbFaultMemory() = default;
CMCDDbFaultMemory::~CMCDDbFaultMemory() = default;

asam::IMCDDbDiagTroubleCode* CMCDDbFaultMemory::GetDbDiagTroubleCodeByNumber(std::uint32_t number)
{
    boost::mutex::scoped_lock lock(m_mutex);
    auto kept = m_codesByNumber.find(number);
    if (kept != m_codesByNumber.end())
        return kept->second.get();
    if (!m_element)
        return nullptr;
    OdxDiagTroubleCodeElement* element = m_element->GetDiagTroubleCodeByNumber(number);
    if (!element)
        return nullptr;
    try {
        auto code = boost::make_shared<CMCDDbDiagTroubleCode>();
        code->SetEngineElement(element);
        m_codesByNumber[number] = code;
        return code.get();
    } catch (...) {
        return nullptr;
    }
}

asam::IMCDDbDiagTroubleCodes* CMCDDbFaultMemory::GetDbDiagTroubleCodes(std::uint32_t first, std::uint32_t second)
{
    boost::mutex::scoped_lock lock(m_mutex);
    const std::string key = std::to_string(first) + "|" + std::to_string(second);
    auto kept = m_codeLists.find(key);
    if (kept != m_codeLists.end())
        return kept->second.get();
    if (!m_element)
        return nullptr;
    OdxNamedList* list = m_element->GetDiagTroubleCodeList(first, second);
    if (!list)
        return nullptr;
    try {
        auto codes = MakeDbCollection<CMCDDbDiagTroubleCodes>(list);
        m_codeLists[key] = codes;
        return codes.get();
    } catch (...) {
        return nullptr;
    }
}
