// ECU state charts, states and transitions over the engine's state-chart elements, and their
// collections. Engine objects and the data mediator are borrowed. A chart keeps its states, its
// transitions and its start state once built, a state its transitions, a transition its source
// and target state; each of these is the owner's own object, not the mediator's shared one. The
// chart collection keeps one record per chart (position, short name, semantic).
#ifndef MCD_DATABASE_DBECUSTATE_H
#define MCD_DATABASE_DBECUSTATE_H

#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "database/DbElement.h"
#include "database/DbKeyedCollection.h"
#include "database/DbLazyChild.h"
#include "database/DbNamedCollection.h"
#include "interface/IMCDDbEcuState.h"

class CDataMediator;
class CMCDDbEcuStateTransitions;

class CMCDDbEcuState : public DbElement<asam::IMCDDbEcuState, OdxEcuStateElement, asam::mcd::eMCDDBECUSTATE> {
public:
    CMCDDbEcuState();
    ~CMCDDbEcuState();

    // Built once under the state's mutex; 0xE017 when the engine has none or building fails.
    asam::IMCDDbEcuStateTransitions* GetDbEcuStateTransitions() override;

private:
    LazyChild<CMCDDbEcuStateTransitions> m_transitions;
    boost::mutex m_mutex;
};

class CMCDDbEcuStateTransition
    : public DbElement<asam::IMCDDbEcuStateTransition, OdxEcuStateTransitionElement,
                       asam::mcd::eMCDDBECUSTATETRANSITION> {
public:
    // Each built once under the transition's one mutex; 0xE017 when the engine has no state or
    // building fails.
    asam::IMCDDbEcuState* GetDbSourceState() override;
    asam::IMCDDbEcuState* GetDbTargetState() override;

private:
    LazyChild<CMCDDbEcuState> m_source;
    LazyChild<CMCDDbEcuState> m_target;
    boost::mutex m_mutex;
};

class CMCDDbEcuStateTransitions
    : public DbNamedCollection<asam::IMCDDbEcuStateTransitions, asam::IMCDDbEcuStateTransition,
                               CMCDDbEcuStateTransition, asam::mcd::eMCDDBECUSTATETRANSITIONS> {};

class CMCDDbEcuStates : public DbNamedCollection<asam::IMCDDbEcuStates, asam::IMCDDbEcuState, CMCDDbEcuState,
                                                 asam::mcd::eMCDDBECUSTATES> {
public:
    void NoOperation() override {}
};

class CMCDDbEcuStateChart
    : public DbElement<asam::IMCDDbEcuStateChart, OdxEcuStateChartElement, asam::mcd::eMCDDBECUSTATECHART> {
public:
    CMCDDbEcuStateChart();
    ~CMCDDbEcuStateChart();

    void SetContext(CDataMediator* mediator) { m_mediator = mediator; }
    CDataMediator* Mediator() const { return m_mediator; }

    // The mediator's collection for the key text of the engine list, asked for on every call;
    // 0xE017 when the engine has no list, the key text is empty or on any failure. No lock.
    asam::IMCDDbDiagComPrimitives* GetDbStateTransitionDiagComPrimitives() override;
    // Each built once under its own mutex; 0xE017 when the engine has none or building fails.
    asam::IMCDDbEcuStates* GetDbEcuStates() override;
    asam::IMCDDbEcuStateTransitions* GetDbEcuStateTransitions() override;
    asam::IMCDDbEcuState* GetDbStartState() override;
    // The engine's semantic, cut to 124 bytes; engine failures reach the caller.
    void GetSemantic(char* semantic) override;

private:
    LazyChild<CMCDDbEcuStateTransitions> m_transitions;
    LazyChild<CMCDDbEcuStates> m_states;
    LazyChild<CMCDDbEcuState> m_startState;
    boost::mutex m_transitionsMutex;
    boost::mutex m_statesMutex;
    boost::mutex m_startStateMutex;
    CDataMediator* m_mediator = nullptr;
};

// Made by the location: MakeDbCollection over the engine's chart list (which reads the records,
// see FillNameIndex), then SetItemContext with the location's data mediator.
class CMCDDbEcuStateCharts
    : public DbKeyedCollection<asam::IMCDDbEcuStateCharts, asam::IMCDDbEcuStateChart, CMCDDbEcuStateChart,
                               asam::mcd::eMCDDBECUSTATECHARTS, CDataMediator, OdxNamedList> {
public:
    // 0xC020 at "::GetItemByName" when no chart has that semantic or the look-up fails.
    asam::IMCDDbEcuStateChart* GetItemBySecondName(const std::string& secondName) override;
    // 0xD065 at "::GetSecondNames" when copying fails.
    void GetSecondNames(NameSlot* secondNames) override;

    // Stands in for the plain name index of the named collection: reads the names and the
    // semantics of the charts once, into the records. Unlike the plain index, any failure
    // reaches the creator, and the collection then holds no records.
    void FillNameIndex();
};

// The semantic a chart writes into a 125-byte buffer, up to its NUL; a null chart fails.
std::string ChartSemantic(asam::IMCDDbEcuStateChart* chart);

#endif
