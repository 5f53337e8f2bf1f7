// ECU state charts of a project's database: a chart leads to its states, its transitions, its
// start state and the primitives that perform its transitions; a state to its transitions; a
// transition to its source and target state. Charts are also found by their semantic.
#ifndef MCD_INTERFACE_IMCDDBECUSTATE_H
#define MCD_INTERFACE_IMCDDBECUSTATE_H

#include <cstdint>
#include <string>

#include "IMCDObject.h"

namespace asam {

class IMCDDbEcuState : public IMCDDbObject {
public:
    virtual IMCDDbEcuStateTransitions* GetDbEcuStateTransitions() = 0;
};

class IMCDDbEcuStates : public IMCDNamedCollection {
public:
    virtual IMCDDbEcuState* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbEcuState* GetItemByName(const std::string& name) = 0;
    virtual void NoOperation() = 0;
};

class IMCDDbEcuStateTransition : public IMCDDbObject {
public:
    virtual IMCDDbEcuState* GetDbSourceState() = 0;
    virtual IMCDDbEcuState* GetDbTargetState() = 0;
};

class IMCDDbEcuStateTransitions : public IMCDNamedCollection {
public:
    virtual IMCDDbEcuStateTransition* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbEcuStateTransition* GetItemByName(const std::string& name) = 0;
};

class IMCDDbEcuStateChart : public IMCDDbObject {
public:
    // The primitives that refer to a transition of the chart.
    virtual IMCDDbDiagComPrimitives* GetDbStateTransitionDiagComPrimitives() = 0;
    virtual IMCDDbEcuStates* GetDbEcuStates() = 0;
    virtual IMCDDbEcuStateTransitions* GetDbEcuStateTransitions() = 0;
    virtual IMCDDbEcuState* GetDbStartState() = 0;
    // Writes the chart's semantic NUL-terminated into the caller's 125-byte buffer.
    virtual void GetSemantic(char* semantic) = 0;
};

// Each chart also carries a second name, its semantic.
class IMCDDbEcuStateCharts : public IMCDNamedCollection {
public:
    virtual IMCDDbEcuStateChart* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbEcuStateChart* GetItemByName(const std::string& name) = 0;
    // Of the charts with that semantic, the one at the lowest position.
    virtual IMCDDbEcuStateChart* GetItemBySecondName(const std::string& secondName) = 0;
    // The semantics in ascending order of the texts, one per 125-byte slot; the caller sizes
    // the array from GetCount.
    virtual void GetSecondNames(NameSlot* secondNames) = 0;
};

}  // namespace asam

#endif
