/*
 * Answers the getters of units, unit groups and physical dimensions from the borrowed engine
 * element that the object holds. Plain numbers go through AnswerOr, which turns a missing element
 * or an exception into a fixed fallback, so no error leaves them. Texts and child objects instead
 * go through calls that name an error site and the consistency error. A child is requested
 * together with the member that keeps it once built.
 */
#include "database/DbUnit.h"

#include <functional>

#include "database/DbLazyChild.h"

namespace {

// The engine's answer, or the fallback when the element is missing or the engine fails.
template <class Element, class Value, class Ask>
Value AnswerOr(Element* element, Value fallback, Ask&& ask)
{
    // Tested up front because calling through a null pointer raises no C++ exception that the
    // handler below could catch.
    if (!element)
        return fallback;
    try {
        return ask(*element);
    } catch (...) {
        // The fallback comes back like an ordinary answer; a caller cannot tell the two apart.
        return fallback;
    }
}

}  // namespace

std::int32_t CMCDDbPhysicalDimension::GetExponent1()
{
    return AnswerOr(m_element, -1, std::mem_fn(&OdxPhysicalDimensionElement::GetExponent1));
}
std::int32_t CMCDDbPhysicalDimension::GetExponent2()
{
    return AnswerOr(m_element, -1, std::mem_fn(&OdxPhysicalDimensionElement::GetExponent2));
}
std::int32_t CMCDDbPhysicalDimension::GetExponent3()
{
    return AnswerOr(m_element, -1, std::mem_fn(&OdxPhysicalDimensionElement::GetExponent3));
}
std::int32_t CMCDDbPhysicalDimension::GetExponent4()
{
    return AnswerOr(m_element, -1, std::mem_fn(&OdxPhysicalDimensionElement::GetExponent4));
}
std::int32_t CMCDDbPhysicalDimension::GetExponent5()
{
    return AnswerOr(m_element, -1, std::mem_fn(&OdxPhysicalDimensionElement::GetExponent5));
}
std::int32_t CMCDDbPhysicalDimension::GetExponent6()
{
    return AnswerOr(m_element, -1, std::mem_fn(&OdxPhysicalDimensionElement::GetExponent6));
}
std::int32_t CMCDDbPhysicalDimension::GetExponent7()
{
    return AnswerOr(m_element, -1, std::mem_fn(&OdxPhysicalDimensionElement::GetExponent7));
}

asam::IMCDDbPhysicalDimension* CMCDDbUnit::GetDbPhysicalDimension()
{
    return GetLazyChild(m_physicalDimension, "MCDDbUnit::GetDbPhysicalDimension", MissingChild::kConsistencyError,
                        AskElement(m_element, std::mem_fn(&OdxUnitElement::GetPhysicalDimension)));
}

asam::IMCDDbUnitGroups* CMCDDbUnit::GetDbUnitGroups()
{
    return GetLazyChild(m_unitGroups, "MCDDbUnit::GetDbUnitGroups", MissingChild::kConsistencyError,
                        AskElement(m_element, std::mem_fn(&OdxUnitElement::GetUnitGroupList)));
}

void CMCDDbUnit::GetDisplayName(char* displayName)
{
    // The lambda carries only the caller's pointer, so the engine writes straight into that
    // buffer.
    Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite("MCDDbUnit::GetDisplayName"),
            AskElement(m_element, [displayName](OdxUnitElement& e) { e.GetDisplayName(displayName); }));
}

double CMCDDbUnit::GetFactor()
{
    // Keep the literal a double: Value is deduced from it, and a plain 1 would make the result an
    // int, cutting a factor of 0.5 to 0.
    return AnswerOr(m_element, 1.0, std::mem_fn(&OdxUnitElement::GetFactor));
}

double CMCDDbUnit::GetOffset()
{
    // With the factor's fallback this is neutral: 5 * 1.0 + 0.0 stays 5.
    return AnswerOr(m_element, 0.0, std::mem_fn(&OdxUnitElement::GetOffset));
}

void CMCDDbUnitGroup::GetCategory(char* category)
{
    Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite("MCDDbUnitGroup::GetCategory"),
            AskElement(m_element, [category](OdxUnitGroupElement& e) { e.GetCategory(category); }));
}

asam::IMCDDbUnits* CMCDDbUnitGroup::GetUnits()
{
    return GetLazyChild(m_units, "MCDDbUnitGroup::GetUnits", MissingChild::kConsistencyError,
                        AskElement(m_element, std::mem_fn(&OdxUnitGroupElement::GetUnitList)));
}
