// The ECU state charts of a layer: a STATE-CHART with its STATEs and STATE-TRANSITIONs, seen
// from one location. One element per (layer, ODX node), made through `For` and owned by the
// project's element cache; lists are built on first request.
#ifndef MCD_ENGINE_ECUSTATEELEMENT_H
#define MCD_ENGINE_ECUSTATEELEMENT_H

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

// The STATE-CHART that holds a STATE or STATE-TRANSITION element, or null.
const XmlNode* ChartOf(const XmlNode* stateOrTransition);

// The chart's STATE of that short name, or null.
const XmlNode* ChartState(const XmlNode* chart, const std::string& shortName);

class EcuStateElement final : public NamedElement<OdxEcuStateElement> {
public:
    EcuStateElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* state);
    static EcuStateElement* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* state);

    // The chart's transitions that leave this state; null when none does.
    OdxNamedList* GetEcuStateTransitionList() override;

private:
    NamedList* BuildTransitions();

    LoadedProject& m_project;
    const DiagLayer& m_layer;
    const XmlNode* m_state;
    LazyList m_transitions;
};

class EcuStateTransitionElement final : public NamedElement<OdxEcuStateTransitionElement> {
public:
    EcuStateTransitionElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* transition);
    static EcuStateTransitionElement* For(LoadedProject& project, const DiagLayer& layer,
                                          const XmlNode* transition);

    // The states SOURCE-SNREF and TARGET-SNREF name in the chart; null (logged) when dangling.
    OdxEcuStateElement* GetSourceState() override;
    OdxEcuStateElement* GetTargetState() override;

private:
    void ResolveStates();
    EcuStateElement* StateAt(const char* snrefName) const;

    LoadedProject& m_project;
    const DiagLayer& m_layer;
    const XmlNode* m_transition;
    OnceFlag m_statesOnce;
    EcuStateElement* m_source = nullptr;
    EcuStateElement* m_target = nullptr;
};

class EcuStateChartElement final : public NamedElement<OdxEcuStateChartElement> {
public:
    EcuStateChartElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* chart);
    static EcuStateChartElement* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* chart);

    // The layer's DIAG-COMMs whose STATE-TRANSITION-REFS point into this chart.
    OdxNamedList* GetStateTransitionPrimitiveList() override;
    std::string GetStateTransitionPrimitiveListKey() override;
    OdxNamedList* GetEcuStateList() override;
    OdxNamedList* GetEcuStateTransitionList() override;
    // The state START-STATE-SNREF names; null (logged) when it names none.
    OdxEcuStateElement* GetStartState() override;
    void GetSemantic(char* text) override;

    const std::string& Semantic() const { return m_semantic; }

private:
    const std::vector<const XmlNode*>& Primitives();

    LoadedProject& m_project;
    const DiagLayer& m_layer;
    const XmlNode* m_chart;
    const std::string m_semantic;
    OnceFlag m_primitivesOnce;
    std::vector<const XmlNode*> m_primitives;
    LazyList m_primitiveList;
    LazyList m_states;
    LazyList m_transitions;
    OnceFlag m_startOnce;
    EcuStateElement* m_start = nullptr;
};

}  // namespace engine

#endif
