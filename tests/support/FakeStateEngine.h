// Hand-made engine elements for the data primitives, functional classes, audiences and ECU
// state charts: answers, failures and call counts a test sets and reads. Counters are atomic,
// so thread tests may share an element.
#ifndef MCD_TESTS_SUPPORT_FAKESTATEENGINE_H
#define MCD_TESTS_SUPPORT_FAKESTATEENGINE_H

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/api/OdxElements.h"
#include "engine/api/OdxException.h"
#include "support/FakeEngine.h"

namespace testsupport {
namespace stateengine {

// Throws when fail is set, counts the call, answers value.
template <class Value>
Value Answer(std::atomic<int>& counter, bool fail, const Value& value)
{
    // The counter rises before the throw, so failing calls are counted. The answer was already
    // evaluated by the caller at this point, even when fail then discards it.
    ++counter;
    if (fail)
        throw CBaseException("engine failure");
    return value;
}

// Built directly on the engine interface and not on FakeElement, so it has no name and no
// failNames.
class FakeAudience : public OdxAudienceElement {
public:
    // The default flags alternate, so a wrapper that reads a neighbouring flag gets the opposite
    // value. A custom vector needs five entries, one for each pass-through call.
    explicit FakeAudience(std::vector<bool> flags = {true, false, true, false, true}) : flags(std::move(flags)) {}
    bool PassThroughA() override { return Flag(0); }
    bool PassThroughB() override { return Flag(1); }
    bool PassThroughC() override { return Flag(2); }
    bool PassThroughD() override { return Flag(3); }
    bool PassThroughE() override { return Flag(4); }
    std::vector<bool> flags;
    bool fail = false;
    std::atomic<int> asked{0};

private:
    // The cast turns the vector's proxy object into a plain bool, so Answer is instantiated for
    // bool. at() runs first: with too few flags it throws std::out_of_range before the call is
    // counted.
    bool Flag(std::size_t i) { return Answer(asked, fail, static_cast<bool>(flags.at(i))); }
};

typedef FakeElement<OdxAdditionalAudienceElement> FakeAdditionalAudience;

class FakeDataPrimitive : public FakeElement<OdxDataPrimitiveElement> {
public:
    using FakeElement::FakeElement;
    OdxDiagComPrimitiveElement* GetDiagComPrimitive() override { return Answer(asked.primitive, fail, primitive); }
    OdxAudienceElement* GetAudience() override { return Answer(asked.audience, fail, audience); }
    // The plain audience query answers the list named disabled; the enabled ones have their own
    // query, list and counter.
    OdxNamedList* GetAdditionalAudienceList() override { return Answer(asked.disabled, fail, disabled); }
    OdxNamedList* GetEnabledAdditionalAudienceList() override { return Answer(asked.enabled, fail, enabled); }
    std::string GetText(std::int32_t a, std::int32_t b) override
    {
        // Both arguments are put into the answer in order, so a test sees if they were swapped:
        // GetText(1, 2) with the default text answers "text:1:2".
        return Answer(asked.text, fail, text + ":" + std::to_string(a) + ":" + std::to_string(b));
    }
    // Shares one counter with PassThroughF; the values 605 and 606 tell the two apart.
    std::int32_t PassThroughE() override { return Answer(asked.passThrough, fail, 605); }
    std::int32_t PassThroughF() override { return Answer(asked.passThrough, fail, 606); }

    OdxDiagComPrimitiveElement* primitive = nullptr;
    OdxAudienceElement* audience = nullptr;
    OdxNamedList* disabled = nullptr;
    OdxNamedList* enabled = nullptr;
    std::string text = "text";
    bool fail = false;  // every operation but the names throws
    struct {
        std::atomic<int> primitive{0}, audience{0}, disabled{0}, enabled{0}, text{0}, passThrough{0};
    } asked;
};

// List and key are counted separately, so a test can see that reading the key did not fetch the
// list. One fail flag covers both.
class FakeFunctionalClass : public FakeElement<OdxFunctionalClassElement> {
public:
    using FakeElement::FakeElement;
    OdxNamedList* GetDataPrimitiveList() override { return Answer(askedList, fail, dataPrimitives); }
    std::string GetDataPrimitiveListKey() override { return Answer(askedKey, fail, key); }
    OdxNamedList* dataPrimitives = nullptr;
    std::string key;
    bool fail = false;
    std::atomic<int> askedList{0}, askedKey{0};
};

class FakeEcuState : public FakeElement<OdxEcuStateElement> {
public:
    using FakeElement::FakeElement;
    OdxNamedList* GetEcuStateTransitionList() override { return Answer(askedTransitions, fail, transitions); }
    // Borrowed. States and transitions may point at each other in a ring, and because neither owns
    // the other the test decides their lifetime.
    OdxNamedList* transitions = nullptr;
    bool fail = false;
    std::atomic<int> askedTransitions{0};
};

// Source and target may be the same state or null; each is counted on its own.
class FakeEcuStateTransition : public FakeElement<OdxEcuStateTransitionElement> {
public:
    using FakeElement::FakeElement;
    OdxEcuStateElement* GetSourceState() override { return Answer(askedSource, fail, source); }
    OdxEcuStateElement* GetTargetState() override { return Answer(askedTarget, fail, target); }
    OdxEcuStateElement* source = nullptr;
    OdxEcuStateElement* target = nullptr;
    bool fail = false;
    std::atomic<int> askedSource{0}, askedTarget{0};
};

// The start state and the lists are independent fields: nothing here checks that start also
// appears in states.
class FakeEcuStateChart : public FakeElement<OdxEcuStateChartElement> {
public:
    using FakeElement::FakeElement;
    OdxNamedList* GetStateTransitionPrimitiveList() override { return Answer(asked.primitives, fail, primitives); }
    std::string GetStateTransitionPrimitiveListKey() override { return Answer(asked.primitiveKey, fail, primitiveKey); }
    OdxNamedList* GetEcuStateList() override { return Answer(asked.states, fail, states); }
    OdxNamedList* GetEcuStateTransitionList() override { return Answer(asked.transitions, fail, transitions); }
    OdxEcuStateElement* GetStartState() override { return Answer(asked.start, fail, start); }
    // Writes the whole semantic, however long: the wrapper must keep it inside the caller's buffer.
    void GetSemantic(char* text) override
    {
        // Called for its count and its possible throw; the 0 is a dummy whose result is dropped.
        // It comes before the write, so a failing call leaves the caller's buffer untouched.
        Answer(asked.semantic, fail, 0);
        std::strcpy(text, semantic.c_str());
    }

    OdxNamedList* primitives = nullptr;
    std::string primitiveKey;
    OdxNamedList* states = nullptr;
    OdxNamedList* transitions = nullptr;
    OdxEcuStateElement* start = nullptr;
    std::string semantic;
    bool fail = false;
    struct {
        std::atomic<int> primitives{0}, primitiveKey{0}, states{0}, transitions{0}, start{0}, semantic{0};
    } asked;
};

// A chart list whose second names (the semantics) are set beside the names.
class FakeChartList : public FakeNamedList {
public:
    // Use this and not Add for charts: it lengthens names and seconds together, so slot i of both
    // name queries describes the same chart.
    FakeEcuStateChart* AddChart(const std::string& name, const std::string& second)
    {
        seconds.push_back(second);
        auto* chart = Add<FakeEcuStateChart>(name);
        // The chart carries the same semantic as the list, so both ways of asking agree until a
        // test changes one of them.
        chart->semantic = second;
        return chart;
    }
    // Replaces the base version, which repeats the first names. It obeys failSeconds alone, so
    // either name query can fail while the other works.
    void GetSecondNames(EngineNameSlot* slots) override
    {
        if (failSeconds)
            throw CBaseException("second names failure");
        // Runs over seconds, not names: after a plain Add the two differ in length and the slots
        // beyond seconds are left as the caller had them.
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            std::strncpy(slots[i], seconds[i].c_str(), sizeof(EngineNameSlot) - 1);
            slots[i][sizeof(EngineNameSlot) - 1] = '\0';
        }
    }
    std::vector<std::string> seconds;
    bool failSeconds = false;
};

}  // namespace stateengine
}  // namespace testsupport

#endif
