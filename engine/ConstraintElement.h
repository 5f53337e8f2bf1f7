// Constraints and text tables of a data object: the interval of an INTERNAL-CONSTR or
// PHYS-CONSTR with its SCALE-CONSTRs, and the COMPU-SCALEs of a TEXTTABLE compu method. The
// elements read their ODX nodes once; the project's element cache owns them (one per node, the
// same for every layer: none of them depends on the viewed layer).
#ifndef MCD_ENGINE_CONSTRAINTELEMENT_H
#define MCD_ENGINE_CONSTRAINTELEMENT_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/IndexedList.h"
#include "engine/NamedElement.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class LoadedProject;
class ScaleConstraintElement;

// Bytes before the NUL of a text-table element's text and of a validity text.
constexpr std::size_t kTextTableTextBytes = 254;
constexpr std::size_t kValidityTextBytes = 999;

// The limits of a constraint, scale constraint or compu scale. A missing or INFINITE limit
// answers the empty text; a scale without UPPER-LIMIT may answer its lower limit as upper.
class IntervalElement final : public NamedElement<OdxIntervalElement> {
public:
    // `limitType`: the data-type code written with a limit text.
    IntervalElement(const XmlNode* owner, std::uint32_t limitType, bool upperFromLower);

    void GetLowerLimit(ValueText* limit) override;
    void GetUpperLimit(ValueText* limit) override;
    // CLOSED or none 0x6D02, OPEN 0x6D01, INFINITE or no limit 0x6D03.
    std::int32_t GetLowerLimitIntervalType() override { return m_lowerType; }
    std::int32_t GetUpperLimitIntervalType() override { return m_upperType; }

private:
    std::string m_lower;
    std::string m_upper;
    std::int32_t m_lowerType;
    std::int32_t m_upperType;
    std::int32_t m_limitType;
};

// Reads the constraint and its scale constraints when it is made; owns the scale constraints.
class ConstraintElement final : public NamedElement<OdxConstraintElement> {
public:
    ConstraintElement(const XmlNode* constraint, std::uint32_t limitType);
    ~ConstraintElement() override;

    OdxIntervalElement* GetInterval() override { return &m_interval; }
    // The SCALE-CONSTRs from index 1, or null when there are none.
    OdxIndexedList* GetScaleConstraintList() override { return m_scaleList.Empty() ? nullptr : &m_scaleList; }

private:
    IntervalElement m_interval;
    std::vector<std::unique_ptr<ScaleConstraintElement>> m_scales;
    IndexedList m_scaleList;
};

class ScaleConstraintElement final : public NamedElement<OdxScaleConstraintElement> {
public:
    ScaleConstraintElement(const XmlNode* scale, std::uint32_t limitType);

    OdxIntervalElement* GetInterval() override { return &m_interval; }
    // VALIDITY: VALID (also when absent) 0x602, NOT-VALID 0x601, NOT-AVAILABLE 0x604, else 0x603.
    std::int32_t GetValidity() override { return m_validity; }
    // The SHORT-LABEL, else the DESC, else the VALIDITY text; at most 999 bytes.
    void GetValidityText(char* text) override;
    // No meaning to the system: 0.
    std::int32_t GetScaleInfo() override { return 0; }

private:
    IntervalElement m_interval;
    std::int32_t m_validity;
    std::string m_validityText;
};

// One COMPU-SCALE of a TEXTTABLE: its long name is the physical text (COMPU-CONST VT), its
// short name the SHORT-LABEL or else that text.
class TextTableElement final : public NamedElement<OdxTextTableElement> {
public:
    TextTableElement(const XmlNode* scale, std::uint32_t limitType);

    OdxIntervalElement* GetInterval() override { return &m_interval; }
    // The physical text, at most 254 bytes.
    void GetLongName(char* text) override;

private:
    IntervalElement m_interval;
    std::string m_text;
};

// The constraint element of an INTERNAL-CONSTR or PHYS-CONSTR (null for null); its limits carry
// `limitType`. The same element for the same node on every call.
OdxConstraintElement* ConstraintOf(LoadedProject& project, const XmlNode* constraint, std::uint32_t limitType);

// The COMPU-SCALEs of a data object's TEXTTABLE compu method as text-table elements from index
// 1, or null when it has none. The same list for the same data object on every call.
OdxIndexedList* TextTableListOf(LoadedProject& project, const XmlNode* dataObject);

}  // namespace engine

#endif
