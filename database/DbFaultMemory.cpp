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
    if (auto* kept = m_codesByNumber.Find(number))
        return kept;
    if (!m_element)
        return nullptr;
    OdxDiagTroubleCodeElement* element = m_element->GetDiagTroubleCodeByNumber(number);
    if (!element)
        return nullptr;
    try {
        return m_codesByNumber.GetOrBuild(number, [element] {
            auto code = boost::make_shared<CMCDDbDiagTroubleCode>();
            code->SetEngineElement(element);
            return code;
        });
    } catch (...) {
        return nullptr;
    }
}

asam::IMCDDbDiagTroubleCodes* CMCDDbFaultMemory::GetDbDiagTroubleCodes(std::uint32_t first, std::uint32_t second)
{
    boost::mutex::scoped_lock lock(m_mutex);
    const std::string key = std::to_string(first) + "|" + std::to_string(second);
    if (auto* kept = m_codeLists.Find(key))
        return kept;
    if (!m_element)
        return nullptr;
    OdxNamedList* list = m_element->GetDiagTroubleCodeList(first, second);
    if (!list)
        return nullptr;
    try {
        return m_codeLists.GetOrBuild(key, [list] { return MakeDbCollection<CMCDDbDiagTroubleCodes>(list); });
    } catch (...) {
        return nullptr;
    }
}
