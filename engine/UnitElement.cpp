/*
 * Turns UNIT, UNIT-GROUP and PHYSICAL-DIMENSION nodes into elements of the engine's interface. The
 * static For functions go through the project's element cache, so every path to the same layer and
 * node ends at one object. Constructors read only a node's own texts and numbers; references and
 * lists wait for the first request. Units and groups point at each other, but a unit asks a group
 * only for its resolved nodes, never for its unit list, so building one list does not start the
 * other.
 */
#include "engine/UnitElement.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/DataObject.h"
#include "engine/DiagLayer.h"
#include "engine/EngineLog.h"
#include "engine/EngineText.h"
#include "engine/LoadedProject.h"
#include "engine/OdxXml.h"
#include "engine/ParameterElement.h"

namespace engine {

namespace {

// The order is the contract: entry i fills m_exponents[i], which GetExponent1 to GetExponent7
// return by fixed index.
const char* const kExponents[7] = {"LENGTH-EXP",      "MASS-EXP",         "TIME-EXP",
                                   "CURRENT-EXP",     "TEMPERATURE-EXP",  "MOLAR-AMOUNT-EXP",
                                   "LUMINOUS-INTENSITY-EXP"};

// The number of the named child, or `absent` when there is none or it is no number (logged).
double ChildDouble(const XmlNode* parent, const char* name, double absent)
{
    const XmlNode* child = Child(parent, name);
    if (!child)
        return absent;
    const std::string text = FlatText(child);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be a number: for "2.5x" strtod stops at the x, so the result is
    // `absent`, not 2.5. Empty text needs its own test, because there `end` also stands on the
    // closing NUL and the value would pass as 0.
    if (text.empty() || *end != '\0') {
        LogDataDefect(child, std::string(name) + " \"" + text + "\" at line " + std::to_string(child->Row()) +
                      " is no number, ignored");
        return absent;
    }
    return value;
}

// The layer's unit groups, made once per layer.
struct LayerUnitGroups {
    LazyList list;
};

}  // namespace

PhysicalDimensionElement::PhysicalDimensionElement(const XmlNode* dimension)
    : NamedElement<OdxPhysicalDimensionElement>(TextsOf(dimension))
{
    for (int i = 0; i < 7; ++i)
        m_exponents[i] = ChildInt32(dimension, kExponents[i], 0);
}

PhysicalDimensionElement* PhysicalDimensionElement::For(LoadedProject& project, const XmlNode* dimension)
{
    if (!dimension)
        return nullptr;
    // A null layer leaves the node alone as the key, so units of different layers that refer to
    // the same dimension share one element.
    return project.ElementFor<PhysicalDimensionElement>(
        nullptr, dimension, [&] { return project.Store().New<PhysicalDimensionElement>(dimension); });
}

UnitElement::UnitElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* unit)
    : NamedElement<OdxUnitElement>(TextsOf(unit)),
      m_project(project),
      m_layer(layer),
      m_unit(unit),
      m_displayName(ChildText(unit, "DISPLAY-NAME")),
      m_factor(ChildDouble(unit, "FACTOR-SI-TO-UNIT", 1.0)),
      m_offset(ChildDouble(unit, "OFFSET-SI-TO-UNIT", 0.0))
{
}

UnitElement* UnitElement::For(LoadedProject& project, const DiagLayer& layer, const XmlNode* unit)
{
    if (!unit)
        return nullptr;
    return project.ElementFor<UnitElement>(&layer, unit,
                                           [&] { return project.Store().New<UnitElement>(project, layer, unit); });
}

OdxPhysicalDimensionElement* UnitElement::GetPhysicalDimension()
{
    // A null outcome is kept too: without a reference, or with one that does not resolve,
    // m_dimension stays null and later calls do not search again.
    m_dimensionOnce.Call([this] {
        if (const XmlNode* reference = Child(m_unit, "PHYSICAL-DIMENSION-REF")) {
            const DataScope scope(m_project.Database(), m_layer);
            m_dimension = PhysicalDimensionElement::For(m_project, scope.ResolveId(reference));
        }
    });
    return m_dimension;
}

OdxNamedList* UnitElement::GetUnitGroupList()
{
    return m_unitGroups.Get([this] { return BuildUnitGroups(); });
}

// A UNIT is not asked for its groups; the link is stored on the group's side, so this goes through
// all unit groups of the layer and keeps those that list the unit.
NamedList* UnitElement::BuildUnitGroups()
{
    NamedList* list = m_project.Store().Make<NamedList>();
    for (const LayerItem& item : m_layer.View().Items(LayerItemKind::UnitGroup)) {
        // Taking the group from the cache lets its references be resolved once and then serve
        // every unit of the layer that asks.
        UnitGroupElement* group = UnitGroupElement::For(m_project, m_layer, item.element);
        if (group->Lists(m_unit))
            list->Add(item.shortName, group);
    }
    return list;
}

void UnitElement::GetDisplayName(char* text) { CopyCut(m_displayName, text, kElementTextBytes); }

UnitGroupElement::UnitGroupElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* group)
    : NamedElement<OdxUnitGroupElement>(TextsOf(group)),
      m_project(project),
      m_layer(layer),
      m_group(group),
      m_category(ChildText(group, "CATEGORY"))
{
}

UnitGroupElement* UnitGroupElement::For(LoadedProject& project, const DiagLayer& layer, const XmlNode* group)
{
    return project.ElementFor<UnitGroupElement>(
        &layer, group, [&] { return project.Store().New<UnitGroupElement>(project, layer, group); });
}

void UnitGroupElement::GetCategory(char* text) { CopyCut(m_category, text, kElementTextBytes); }

const std::vector<const XmlNode*>& UnitGroupElement::Units()
{
    m_resolveOnce.Call([this] {
        const DataScope scope(m_project.Database(), m_layer);
        // References that do not resolve are left out, so there may be fewer units than UNIT-REF
        // entries and no entry is null.
        for (const XmlNode* reference : ElementsAt(m_group, "UNIT-REFS/UNIT-REF"))
            if (const XmlNode* unit = scope.ResolveId(reference))
                m_unitElements.push_back(unit);
    });
    return m_unitElements;
}

bool UnitGroupElement::Lists(const XmlNode* unit)
{
    // Compares node addresses, not names: two UNIT nodes with equal short names remain different
    // units.
    const std::vector<const XmlNode*>& units = Units();
    return std::find(units.begin(), units.end(), unit) != units.end();
}

OdxNamedList* UnitGroupElement::GetUnitList()
{
    return m_units.Get([this] {
        NamedList* list = m_project.Store().Make<NamedList>();
        for (const XmlNode* unit : Units()) {
            // The unit is made for the group's own layer, so it is the same object that
            // UnitElement::For gives for that layer elsewhere.
            UnitElement* element = UnitElement::For(m_project, m_layer, unit);
            list->Add(element->ShortName(), element);
        }
        return list;
    });
}

OdxNamedList* UnitGroupListOf(LoadedProject& project, const DiagLayer& layer)
{
    // The list belongs to no XML node, so its holder is cached under the layer with a null node;
    // this keeps the list between calls of a free function that has no object of its own.
    LayerUnitGroups* groups =
        project.ElementFor<LayerUnitGroups>(&layer, nullptr, [&] { return project.Store().New<LayerUnitGroups>(); });
    return groups->list.Get([&] {
        NamedList* list = project.Store().Make<NamedList>();
        for (const LayerItem& item : layer.View().Items(LayerItemKind::UnitGroup))
            list->Add(item.shortName, UnitGroupElement::For(project, layer, item.element));
        return list;
    });
}

}  // namespace engine
