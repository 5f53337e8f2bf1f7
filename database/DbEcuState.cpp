#include "database/DbEcuState.h"

#include <functional>

#include "database/DataMediator.h"
#include "database/DbLazyChild.h"
#include "system/TextHelpers.h"

namespace {

// A kept child under the mutex that belongs to it.
template <class Child, class Element, class Ask>
Child* KeptChild(boost::mutex& mutex, LazyChild<Child>& member, const char* location, Element* element,
                 Ask ask)
{
    boost::mutex::scoped_lock lock(mutex);
    return GetLazyChild(member, location, MissingChild::kConsistencyError, AskElement(element, ask));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CMCDDbEcuState

CMCDDbEcuState::CMCDDbEcuState() = default;
CMCDDbEcuState::~CMCDDbEcuState() = default;

asam::IMCDDbEcuStateTransitions* CMCDDbEcuState::GetDbEcuStateTransitions()
{
    return KeptChild(m_mutex, m_transitions, "MCDDbEcuState::GetDbEcuStateTransitions", m_element,
                     std::mem_fn(&OdxEcuStateElement::GetEcuStateTransitionList));
}

// ---------------------------------------------------------------------------------------------
// CMCDDbEcuStateTransition

asam::IMCDDbEcuState* CMCDDbEcuStateTransition::GetDbSourceState()
{
    return KeptChild(m_mutex, m_source, "MCDDbEcuStateTransition::GetDbSourceState", m_element,
                     std::mem_fn(&OdxEcuStateTransitionElement::GetSourceState));
}

asam::IMCDDbEcuState* CMCDDbEcuStateTransition::GetDbTargetState()
{
    return KeptChild(m_mutex, m_target, "MCDDbEcuStateTransition::GetDbTargetState", m_element,
                     std::mem_fn(&OdxEcuStateTransitionElement::GetTargetState));
}

// ---------------------------------------------------------------------------------------------
// CMCDDbEcuStateChart

CMCDDbEcuStateChart::CMCDDbEcuStateChart() = default;
CMCDDbEcuStateChart::~CMCDDbEcuStateChart() = default;

asam::IMCDDbDiagComPrimitives* CMCDDbEcuStateChart::GetDbStateTransitionDiagComPrimitives()
{
    return Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase,
                   ErrorSite("MCDDbEcuStateChart::GetDbStateTransitionDiagComPrimitives"), [this] {
                       OdxNamedList* list = Element().GetStateTransitionPrimitiveList();
                       if (!list)
                           throw mcderr::Failure();
                       // An empty key would let unrelated charts share one collection.
                       std::string key = Element().GetStateTransitionPrimitiveListKey();
                       if (key.empty() || !m_mediator)
                           throw mcderr::Failure();
                       return m_mediator->GetDbDiagComPrimitives(std::move(key), list);
                   });
}

asam::IMCDDbEcuStates* CMCDDbEcuStateChart::GetDbEcuStates()
{
    return KeptChild(m_statesMutex, m_states, "MCDDbEcuStateChart::GetDbEcuStates", m_element,
                     std::mem_fn(&OdxEcuStateChartElement::GetEcuStateList));
}

asam::IMCDDbEcuStateTransitions* CMCDDbEcuStateChart::GetDbEcuStateTransitions()
{
    return KeptChild(m_transitionsMutex, m_transitions, "MCDDbEcuStateChart::GetDbEcuStateTransitions", m_element,
                     std::mem_fn(&OdxEcuStateChartElement::GetEcuStateTransitionList));
}

asam::IMCDDbEcuState* CMCDDbEcuStateChart::GetDbStartState()
{
    return KeptChild(m_startStateMutex, m_startState, "MCDDbEcuStateChart::GetDbStartState", m_element,
                     std::mem_fn(&OdxEcuStateChartElement::GetStartState));
}

void CMCDDbEcuStateChart::GetSemantic(char* semantic)
{
    // The engine writes into a buffer of ours, so a text longer than promised cannot reach past
    // the caller's 125 bytes.
    char written[1024] = {};
    ForwardToElement("::GetSemantic", [&](OdxEcuStateChartElement& e) { e.GetSemantic(written); });
    written[sizeof(written) - 1] = '\0';
    CopyName(semantic, written);
}

// ---------------------------------------------------------------------------------------------
// CMCDDbEcuStateCharts

asam::IMCDDbEcuStateChart* CMCDDbEcuStateCharts::GetItemBySecondName(const std::string& secondName)
{
    return ItemBySecondText(secondName, "::GetItemByName");
}

void CMCDDbEcuStateCharts::GetSecondNames(NameSlot* secondNames)
{
    Guarded(asam::mcd::eDB_INTERFACE_REMOVED, mcderr::kParameterization, ErrorSite(*this, "::GetSecondNames"),
            [&] {
                if (secondNames)
                    CopySecondTexts(secondNames);
            });
}

void CMCDDbEcuStateCharts::FillNameIndex()
{
    FillRecords([](OdxNamedList& list, EngineNameSlot* seconds) { list.GetSecondNames(seconds); });
}

std::string ChartSemantic(asam::IMCDDbEcuStateChart* chart)
{
    if (!chart)
        throw mcderr::Failure();
    NameSlot semantic = {};
    chart->GetSemantic(semantic);
    semantic[sizeof semantic - 1] = '\0';
    return semantic;
}
