/*
 * Turns the nodes of an ODX state chart into API elements that lead to one another. A chart finds
 * its states and transitions by path below its own node, while a state or transition climbs back
 * to the chart to reach its neighbours. State references are looked up by short name among that
 * one chart's states, not in the layer's view. Each element hands its own layer on to the elements
 * it makes, so a walk that starts in one layer stays there.
 */
#include "engine/EcuStateElement.h"

#include <memory>

#include "engine/DiagComPrimitiveElement.h"
#include "engine/DiagLayer.h"
#include "engine/EngineLog.h"
#include "engine/LayerCollections.h"
#include "engine/LoadedProject.h"
#include "engine/OdxXml.h"

namespace engine {

namespace {

// Both paths start at the STATE-CHART node and go through one wrapper element, the same two levels
// that ChartOf climbs.
const char* const kStates = "STATES/STATE";
const char* const kTransitions = "STATE-TRANSITIONS/STATE-TRANSITION";

// The state a chart-local SNREF names; null and a log line when it names none.
const XmlNode* ResolveChartSnref(const LoadedProject& project, const DiagLayer& layer, const XmlNode* chart,
                                      const XmlNode* snref)
{
    // Returns without logging, as there is no node to report; the callers log a missing SNREF
    // against the element that lacks it.
    if (!snref)
        return nullptr;
    const std::string name = Attribute(snref, "SHORT-NAME");
    if (const XmlNode* state = ChartState(chart, name))
        return state;
    // Names the document as well as the layer, because an inherited chart can come from another
    // document than that of the layer it is viewed from.
    LogDataDefect(snref, "layer " + layer.ShortName() + ": " + ElementName(snref) + " SHORT-NAME=\"" + name +
                  "\" names no state of chart " + ShortNameOf(chart) + " in " +
                  project.Database().Ids().DocumentName(snref) + " at line " + std::to_string(snref->Row()));
    return nullptr;
}

}  // namespace

const XmlNode* ChartOf(const XmlNode* stateOrTransition)
{
    // Two steps up, for example STATE to STATES to STATE-CHART. A null at any step carries
    // through, and the name check turns away nodes nested elsewhere.
    const XmlNode* container = stateOrTransition ? stateOrTransition->Parent() : nullptr;
    const XmlNode* chart = container ? container->Parent() : nullptr;
    const XmlNode* element = chart ? chart->ToElement() : nullptr;
    return element && element->ValueStr() == "STATE-CHART" ? element : nullptr;
}

const XmlNode* ChartState(const XmlNode* chart, const std::string& shortName)
{
    // Linear search with an exact comparison; of several states with the same short name, the
    // first in the chart wins.
    for (const XmlNode* state : ElementsAt(chart, kStates))
        if (ShortNameOf(state) == shortName)
            return state;
    return nullptr;
}

// Resolves no links here. Transitions A to B and B to A form a cycle, so elements that built their
// neighbours on construction would never finish.
EcuStateElement::EcuStateElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* state)
    : NamedElement<OdxEcuStateElement>(TextsOf(state)), m_project(project), m_layer(layer), m_state(state)
{
}

EcuStateElement* EcuStateElement::For(LoadedProject& project, const DiagLayer& layer, const XmlNode* state)
{
    // The layer is part of the key, so one STATE seen from two layers gives two elements. New, not
    // Make, creates the object, as Make would leave it owned by the store as well.
    return project.ElementFor<EcuStateElement>(
        &layer, state, [&] { return project.Store().New<EcuStateElement>(project, layer, state); });
}

OdxNamedList* EcuStateElement::GetEcuStateTransitionList()
{
    return m_transitions.Get([this] { return BuildTransitions(); });
}

NamedList* EcuStateElement::BuildTransitions()
{
    NamedList* list = m_project.Store().Make<NamedList>();
    const std::string name = ShortName();
    // Matches by the source's short name without resolving it. With transitions A to B, A to C and
    // B to A, state A lists the first two. The list built here is empty, not null, when nothing
    // matches.
    for (const XmlNode* transition : ElementsAt(ChartOf(m_state), kTransitions))
        if (Attribute(Child(transition, "SOURCE-SNREF"), "SHORT-NAME") == name)
            list->Add(ShortNameOf(transition), EcuStateTransitionElement::For(m_project, m_layer, transition));
    return list;
}

EcuStateTransitionElement::EcuStateTransitionElement(LoadedProject& project, const DiagLayer& layer,
                                                     const XmlNode* transition)
    : NamedElement<OdxEcuStateTransitionElement>(TextsOf(transition)),
      m_project(project),
      m_layer(layer),
      m_transition(transition)
{
}

EcuStateTransitionElement* EcuStateTransitionElement::For(LoadedProject& project, const DiagLayer& layer,
                                                          const XmlNode* transition)
{
    return project.ElementFor<EcuStateTransitionElement>(&layer, transition, [&] {
        return project.Store().New<EcuStateTransitionElement>(project, layer, transition);
    });
}

OdxEcuStateElement* EcuStateTransitionElement::GetSourceState()
{
    ResolveStates();
    return m_source;
}

OdxEcuStateElement* EcuStateTransitionElement::GetTargetState()
{
    ResolveStates();
    return m_target;
}

void EcuStateTransitionElement::ResolveStates()
{
    // Both ends are resolved in one step, whichever getter comes first. A null result is kept too,
    // so a defect is logged once and not on every call.
    m_statesOnce.Call([this] {
        m_source = StateAt("SOURCE-SNREF");
        m_target = StateAt("TARGET-SNREF");
    });
}

EcuStateElement* EcuStateTransitionElement::StateAt(const char* snrefName) const
{
    const XmlNode* snref = Child(m_transition, snrefName);
    if (!snref) {
        LogDataDefect(m_transition, "layer " + m_layer.ShortName() + ": STATE-TRANSITION " + ShortName() + " without " + snrefName);
        return nullptr;
    }
    const XmlNode* state = ResolveChartSnref(m_project, m_layer, ChartOf(m_transition), snref);
    // A transition from a state to itself gets the same element for both ends, since For looks up
    // by layer and node.
    return state ? EcuStateElement::For(m_project, m_layer, state) : nullptr;
}

EcuStateChartElement::EcuStateChartElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* chart)
    : NamedElement<OdxEcuStateChartElement>(TextsOf(chart)),
      m_project(project),
      m_layer(layer),
      m_chart(chart),
      m_semantic(ChildText(chart, "SEMANTIC"))
{
}

EcuStateChartElement* EcuStateChartElement::For(LoadedProject& project, const DiagLayer& layer,
                                                const XmlNode* chart)
{
    return project.ElementFor<EcuStateChartElement>(
        &layer, chart, [&] { return project.Store().New<EcuStateChartElement>(project, layer, chart); });
}

// The list and its key both draw on this one vector, so they describe the same DIAG-COMMs.
const std::vector<const XmlNode*>& EcuStateChartElement::Primitives()
{
    m_primitivesOnce.Call([this] {
        m_primitives =
            DiagCommsReferring(m_project.Database(), m_layer, "STATE-TRANSITION-REFS/STATE-TRANSITION-REF",
                               "STATE-TRANSITION", DiagComPrimitiveElement::IsPrimitive,
                               [this](const XmlNode* transition) { return ChartOf(transition) == m_chart; });
    });
    return m_primitives;
}

OdxNamedList* EcuStateChartElement::GetStateTransitionPrimitiveList()
{
    return m_primitiveList.Get([this] {
        NamedList* list = m_project.Store().Make<NamedList>();
        for (const XmlNode* diagComm : Primitives())
            list->Add(ShortNameOf(diagComm), DiagComPrimitiveElement::For(m_project, m_layer, diagComm));
        return list;
    });
}

std::string EcuStateChartElement::GetStateTransitionPrimitiveListKey()
{
    // Works from the XML nodes, so asking for the key does not build the primitive list.
    return ListKey(m_project.Database(), "DIAG-COMMS", Primitives());
}

OdxNamedList* EcuStateChartElement::GetEcuStateList()
{
    return m_states.Get([this] {
        NamedList* list = m_project.Store().Make<NamedList>();
        for (const XmlNode* state : ElementsAt(m_chart, kStates))
            list->Add(ShortNameOf(state), EcuStateElement::For(m_project, m_layer, state));
        return list;
    });
}

OdxNamedList* EcuStateChartElement::GetEcuStateTransitionList()
{
    return m_transitions.Get([this] {
        NamedList* list = m_project.Store().Make<NamedList>();
        // Takes every transition of the chart, whatever its source. The elements are the ones the
        // states' own lists hold, not second copies.
        for (const XmlNode* transition : ElementsAt(m_chart, kTransitions))
            list->Add(ShortNameOf(transition), EcuStateTransitionElement::For(m_project, m_layer, transition));
        return list;
    });
}

OdxEcuStateElement* EcuStateChartElement::GetStartState()
{
    m_startOnce.Call([this] {
        const XmlNode* snref = Child(m_chart, "START-STATE-SNREF");
        const XmlNode* state = ResolveChartSnref(m_project, m_layer, m_chart, snref);
        // ResolveChartSnref logs a name that matches no state but stays silent on a missing SNREF,
        // so each defect gives exactly one log line.
        if (!snref)
            LogDataDefect(m_chart, "layer " + m_layer.ShortName() + ": STATE-CHART " + ShortName() +
                          " without START-STATE-SNREF");
        m_start = state ? EcuStateElement::For(m_project, m_layer, state) : nullptr;
    });
    return m_start;
}

void EcuStateChartElement::GetSemantic(char* text)
{
    // The caller's buffer must have room for kElementTextBytes bytes, the limit passed to the
    // copy.
    CopyCut(m_semantic, text, kElementTextBytes);
}

}  // namespace engine
