/*
 * Leads from a logical link to the layer it addresses and to the protocol stack it uses.
 * LocationOf turns the link's references into a layer, which the constructor then receives as the
 * location. From that location the protocol layer is derived, then its communication parameter
 * specification, and from the stacks listed there one is chosen by falling back from explicit
 * names to the link type to the first entry. The chosen stack is kept after the first request.
 */
#include "engine/LogicalLinkElement.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/LoadedProject.h"
#include "engine/LocationElement.h"
#include "engine/OdxDatabase.h"
#include "engine/OdxXml.h"
#include "engine/ProtocolStackElement.h"

namespace engine {

namespace {

// The first PROTOCOL among the layer's ancestors, depth first in PARENT-REFS order; without
// recursion, so that a long chain of parents cannot exhaust the stack.
const DiagLayer* InheritedProtocol(const DiagLayer& layer, std::unordered_set<const DiagLayer*>& seen)
{
    // Each entry pairs a layer with the index of its next parent to visit, so the vector holds the
    // path from the start layer to the current one.
    std::vector<std::pair<const DiagLayer*, std::size_t>> pending{{&layer, 0}};
    while (!pending.empty()) {
        const DiagLayer* current = pending.back().first;
        // The index moves on before anything is pushed: the push may relocate the entries, and on
        // return to this layer the search must go on with the following parent.
        const std::size_t next = pending.back().second++;
        if (next == current->Parents().size()) {
            pending.pop_back();
            continue;
        }
        const DiagLayer* parent = current->Parents()[next].layer;
        // A layer reached by two routes is searched once, and a cycle of parents ends here.
        if (!seen.insert(parent).second)
            continue;
        // A deeper protocol can win over a direct parent: with parents A and P2, where A has the
        // parent P1, A is entered first and P1 is returned before P2 is looked at.
        if (parent->Type() == LayerType::Protocol)
            return parent;
        pending.emplace_back(parent, 0);
    }
    return nullptr;
}

}  // namespace

LogicalLinkElement::LogicalLinkElement(LoadedProject& project, ElementTexts texts, const XmlNode* element,
                                       const DiagLayer* location)
    : NamedElement<OdxLogicalLinkElement>(std::move(texts)), m_project(project), m_element(element),
      m_location(location)
{
}

const DiagLayer* LogicalLinkElement::LocationOf(const OdxDatabase& database, const XmlNode* logicalLink)
{
    // The order is the precedence: a link with both a BASE-VARIANT-REF and a PROTOCOL-REF leads to
    // the base variant. A reference that resolves to no layer is passed over, so a later one can
    // still decide.
    static const char* const kReferencePaths[] = {"BASE-VARIANT-REF", "ECU-PROXY-REFS/ECU-PROXY-REF",
                                                  "ECU-PROXY-REF", "FUNCTIONAL-GROUP-REF", "PROTOCOL-REF"};
    for (const char* path : kReferencePaths)
        for (const XmlNode* reference : ElementsAt(logicalLink, path))
            if (const DiagLayer* layer = database.Ids().ResolveLayer(reference))
                return layer;
    return nullptr;
}

OdxLocationElement* LogicalLinkElement::GetLocation()
{
    return m_location ? LocationElement::For(m_project, *m_location) : nullptr;
}

OdxLocationElement* LogicalLinkElement::GetLocationByName(const std::string& name)
{
    const DiagLayer* layer = m_project.Database().FindLayer(name);
    return layer ? LocationElement::For(m_project, *layer) : nullptr;
}

OdxProtocolStackElement* LogicalLinkElement::GetProtocolStack()
{
    m_stackOnce.Call([this] {
        // The location's COMPARAM-REFs give the stack's parameters their values.
        const XmlNode* stack = m_location ? FindProtocolStack() : nullptr;
        // The element is made for the location, not for the protocol layer that supplied the
        // stack. When no stack is found, null is kept as the answer.
        if (stack)
            m_stack = ProtocolStackElement::For(m_project, *m_location, stack);
    });
    return m_stack;
}

const DiagLayer* LogicalLinkElement::ProtocolLayer() const
{
    const OdxDatabase& database = m_project.Database();
    if (const XmlNode* reference = Child(m_element, "PROTOCOL-REF")) {
        const DiagLayer* layer = database.Ids().ResolveLayer(reference);
        // A reference that resolves to a layer of another type is ignored, and the location
        // decides instead.
        if (layer && layer->Type() == LayerType::Protocol)
            return layer;
    }
    if (!m_location)
        return nullptr;
    if (m_location->Type() == LayerType::Protocol)
        return m_location;
    // The start layer counts as seen, so a cycle leading back to it is not searched again.
    std::unordered_set<const DiagLayer*> seen{m_location};
    return InheritedProtocol(*m_location, seen);
}

const XmlNode* LogicalLinkElement::FindProtocolStack() const
{
    const DiagLayer* protocol = ProtocolLayer();
    if (!protocol)
        return nullptr;
    const OdxDatabase& database = m_project.Database();
    const XmlNode* comparamSpec = database.Ids().Resolve(Child(protocol->Element(), "COMPARAM-SPEC-REF"));
    const std::vector<const XmlNode*> stacks = ElementsAt(comparamSpec, "PROT-STACKS/PROT-STACK");
    if (stacks.empty())
        return nullptr;

    // The link's own choice goes before the protocol's. A name that matches no stack is no
    // failure: the next owner is tried, then the physical link type.
    for (const XmlNode* owner : {m_element, protocol->Element()}) {
        const XmlNode* snref = Child(owner, "PROT-STACK-SNREF");
        if (!snref)
            continue;
        const std::string name = Attribute(snref, "SHORT-NAME");
        for (const XmlNode* stack : stacks)
            if (ShortNameOf(stack) == name)
                return stack;
    }
    // The physical link the link runs on names its type.
    if (const XmlNode* physical = Child(m_element, "PHYSICAL-VEHICLE-LINK-REF")) {
        const std::string linkType = ChildText(database.Ids().Resolve(physical), "TYPE");
        // Without the check for an empty type, a link of unknown type would match a stack whose
        // own type is empty.
        for (const XmlNode* stack : stacks)
            if (!linkType.empty() && ChildText(stack, "PHYSICAL-LINK-TYPE") == linkType)
                return stack;
    }
    // The early return for no stacks guarantees that there is a first one.
    return stacks.front();
}

}  // namespace engine
