// Units as a layer sees them: a UNIT with its PHYSICAL-DIMENSION and the unit groups of the
// layer that list it, a UNIT-GROUP with its units, and the layer's list of unit groups. Units
// and unit groups are made per (layer, node), physical dimensions per node; the project's
// element cache owns them, and their lists are built on first request.
#ifndef MCD_ENGINE_UNITELEMENT_H
#define MCD_ENGINE_UNITELEMENT_H

#include <string>
#include <vector>

#include "engine/NamedElement.h"
#include "engine/NamedList.h"
#include "engine/OnceFlag.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class DiagLayer;
class LoadedProject;

class PhysicalDimensionElement final : public NamedElement<OdxPhysicalDimensionElement> {
public:
    explicit PhysicalDimensionElement(const XmlNode* dimension);

    static PhysicalDimensionElement* For(LoadedProject& project, const XmlNode* dimension);

    // LENGTH, MASS, TIME, CURRENT, TEMPERATURE, MOLAR-AMOUNT, LUMINOUS-INTENSITY; 0 when absent.
    std::int32_t GetExponent1() override { return m_exponents[0]; }
    std::int32_t GetExponent2() override { return m_exponents[1]; }
    std::int32_t GetExponent3() override { return m_exponents[2]; }
    std::int32_t GetExponent4() override { return m_exponents[3]; }
    std::int32_t GetExponent5() override { return m_exponents[4]; }
    std::int32_t GetExponent6() override { return m_exponents[5]; }
    std::int32_t GetExponent7() override { return m_exponents[6]; }

private:
    std::int32_t m_exponents[7];
};

class UnitElement final : public NamedElement<OdxUnitElement> {
public:
    UnitElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* unit);

    static UnitElement* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* unit);

    // Null when the unit has none or its reference dangles.
    OdxPhysicalDimensionElement* GetPhysicalDimension() override;
    // The layer's unit groups whose UNIT-REFS name this unit; null when none.
    OdxNamedList* GetUnitGroupList() override;
    void GetDisplayName(char* text) override;
    double GetFactor() override { return m_factor; }  // 1 when absent
    double GetOffset() override { return m_offset; }  // 0 when absent

private:
    NamedList* BuildUnitGroups();

    LoadedProject& m_project;
    const DiagLayer& m_layer;
    const XmlNode* m_unit;
    std::string m_displayName;
    double m_factor;
    double m_offset;
    OnceFlag m_dimensionOnce;
    OdxPhysicalDimensionElement* m_dimension = nullptr;
    LazyList m_unitGroups;
};

class UnitGroupElement final : public NamedElement<OdxUnitGroupElement> {
public:
    UnitGroupElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* group);

    static UnitGroupElement* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* group);

    // CATEGORY (COUNTRY, EQUIV-UNITS), or an empty text.
    void GetCategory(char* text) override;
    // The units its UNIT-REFS name; null when none resolves.
    OdxNamedList* GetUnitList() override;

    // Whether its UNIT-REFS name that UNIT element.
    bool Lists(const XmlNode* unit);

private:
    // The UNIT elements its UNIT-REFS name, resolved once.
    const std::vector<const XmlNode*>& Units();

    LoadedProject& m_project;
    const DiagLayer& m_layer;
    const XmlNode* m_group;
    std::string m_category;
    OnceFlag m_resolveOnce;
    std::vector<const XmlNode*> m_unitElements;
    LazyList m_units;
};

}  // namespace engine

#endif
