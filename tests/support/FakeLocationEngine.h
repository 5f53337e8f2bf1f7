// Hand-made engine elements for the wrappers from the vehicle information down to the
// primitive: locations, primitives, requests, protocol stacks and logical links whose answers,
// failures and call counts a test sets and reads. Counters are atomic, so thread tests may
// share an element.
#ifndef MCD_TESTS_SUPPORT_FAKELOCATIONENGINE_H
#define MCD_TESTS_SUPPORT_FAKELOCATIONENGINE_H

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "engine/api/OdxElements.h"
#include "engine/api/OdxException.h"
#include "support/FakeEngine.h"

namespace testsupport {
namespace locationengine {

// Answers with constants: no parameter list, an empty PDU text and zeros, which is enough where a
// primitive just has to own up to a request. Around it, a logical link leads to a location and a
// protocol stack, a location to lists chosen by kind, and a primitive to its request and
// responses, each through a pointer the test sets and keeps alive. Queries for lists and elements
// in those fakes raise their counter before they throw or answer, so refused calls are counted as
// well.
class FakeRequest : public FakeElement<OdxRequestElement> {
public:
    using FakeElement::FakeElement;
    OdxNamedList* GetRequestParameterList() override { return nullptr; }
    void GetDefaultPdu(ValueText* pdu) override { pdu->text[0] = '\0'; }
    std::int32_t PassThroughA() override { return 0; }
    std::int32_t PassThroughB() override { return 0; }
    std::int32_t PassThroughC() override { return 0; }
    std::int32_t PassThroughD() override { return 0; }
    std::int32_t PassThroughE() override { return 0; }
};

// Every operation goes through one of the two Answer overloads, which count, then throw if fail is
// set, then answer. The name calls stay outside this and follow failNames.
class FakeDiagComPrimitive : public FakeElement<OdxDiagComPrimitiveElement> {
public:
    using FakeElement::FakeElement;

    std::string GetEcuStateTransitionListKey(const std::string& semantic) override
    {
        // Three arguments select the map overload of Answer; operations without a lookup argument
        // use the two-argument one.
        return Answer(asked.transitionKey, transitionKeys, semantic);
    }
    OdxNamedList* GetEcuStateTransitionList(const std::string& semantic) override
    {
        return Answer(asked.transitionList, transitionLists, semantic);
    }
    std::string GetPreConditionStateListKey(const std::string& semantic) override
    {
        return Answer(asked.stateKey, stateKeys, semantic);
    }
    OdxNamedList* GetPreConditionStateList(const std::string& semantic) override
    {
        return Answer(asked.stateList, stateLists, semantic);
    }
    // The key and the list have separate counters, so a test can tell a wrapper that asked just
    // for the key from one that fetched the list.
    std::string GetFunctionalClassListKey() override { return Answer(asked.classKey, functionalClassKey); }
    OdxNamedList* GetFunctionalClassList() override { return Answer(asked.classList, functionalClassList); }
    OdxRequestElement* GetRequest() override { return Answer(asked.request, request); }
    OdxNamedList* GetResponseList() override { return Answer(asked.responses, responses); }
    OdxNamedList* GetResponseListByType(std::int32_t type) override
    {
        // A type with no entry in the map answers null and is still counted.
        return Answer(asked.responsesByType, responsesByType, type);
    }
    // The four pass-through calls share one counter; the differing values 301 to 304 show which of
    // them was reached.
    std::int32_t PassThroughA() override { return Answer(asked.passThrough, 301); }
    std::int32_t PassThroughB() override { return Answer(asked.passThrough, 302); }
    std::int32_t PassThroughC() override { return Answer(asked.passThrough, 303); }
    std::int32_t PassThroughD() override { return Answer(asked.passThrough, 304); }

    std::map<std::string, std::string> transitionKeys, stateKeys;
    // The lists are borrowed, and each map is independent of the key maps above: a semantic may
    // have a key without a list, or the reverse.
    std::map<std::string, OdxNamedList*> transitionLists, stateLists;
    std::string functionalClassKey;
    OdxNamedList* functionalClassList = nullptr;
    OdxRequestElement* request = nullptr;
    OdxNamedList* responses = nullptr;
    std::map<std::int32_t, OdxNamedList*> responsesByType;
    bool fail = false;  // every operation throws
    struct {
        std::atomic<int> transitionKey{0}, transitionList{0}, stateKey{0}, stateList{0}, classKey{0}, classList{0},
            request{0}, responses{0}, responsesByType{0}, passThrough{0};
    } asked;

private:
    template <class Value>
    Value Answer(std::atomic<int>& counter, const Value& value)
    {
        // The increment comes before the throw, so a test can check that a failing engine was
        // really asked, and how often.
        ++counter;
        if (fail)
            throw CBaseException("primitive failure");
        return value;
    }
    template <class Key, class Value>
    Value Answer(std::atomic<int>& counter, const std::map<Key, Value>& values, const Key& key)
    {
        // The lookup uses find, so asking for an unknown semantic adds no entry to the map.
        // Value() is then an empty string for the key maps and null for the list maps. With only
        // "S" stored, asking for "T" raises the counter by one and answers that empty value.
        auto found = values.find(key);
        return Answer(counter, found == values.end() ? Value() : found->second);
    }
};

// A location whose nine lists are set per kind; each query is counted.
class FakeLocation : public FakeElement<OdxLocationElement> {
public:
    // kListCount must stay last: the kinds before it number 0 to 8, so it equals 9 and sizes the
    // three arrays below. A new kind belongs before it.
    enum List { kAudiences, kDataPrimitives, kDiagComPrimitives, kEcuStateCharts, kFaultMemories,
                kFunctionalClasses, kProtocolStacks, kTables, kUnitGroups, kListCount };
    using FakeElement::FakeElement;

    OdxNamedList* GetAdditionalAudienceList() override { return Answer(kAudiences); }
    OdxNamedList* GetDataPrimitiveList() override { return Answer(kDataPrimitives); }
    OdxNamedList* GetDiagComPrimitiveList() override { return Answer(kDiagComPrimitives); }
    OdxNamedList* GetEcuStateChartList() override { return Answer(kEcuStateCharts); }
    OdxNamedList* GetFaultMemoryList() override { return Answer(kFaultMemories); }
    OdxNamedList* GetFunctionalClassList() override { return Answer(kFunctionalClasses); }
    OdxNamedList* GetProtocolStackList() override { return Answer(kProtocolStacks); }
    OdxNamedList* GetTableList() override { return Answer(kTables); }
    OdxNamedList* GetUnitGroupList() override { return Answer(kUnitGroups); }
    // Pass-through calls are not counted; the values 201 to 203 tell them apart.
    std::int32_t PassThroughA() override { return PassThrough(201); }
    std::int32_t PassThroughB() override { return PassThrough(202); }
    std::int32_t PassThroughC() override { return PassThrough(203); }

    // Indexed by List. The entries start as null and are borrowed, so the test owns whatever it
    // puts here.
    OdxNamedList* lists[kListCount] = {};
    // One flag per kind, so a single list can fail while the other eight still answer.
    bool failLists[kListCount] = {};
    std::atomic<int> asked[kListCount] = {};
    bool failPassThrough = false;

private:
    OdxNamedList* Answer(List kind)
    {
        // Counted before the failure check, so asked[kind] includes the calls that threw.
        ++asked[kind];
        if (failLists[kind])
            throw CBaseException("location list failure");
        return lists[kind];
    }
    std::int32_t PassThrough(std::int32_t value)
    {
        // Has its own flag: failing lists leave the pass-through calls working, and the reverse.
        if (failPassThrough)
            throw CBaseException("location pass-through failure");
        return value;
    }
};

class FakeProtocolStack : public FakeElement<OdxProtocolStackElement> {
public:
    using FakeElement::FakeElement;
    OdxNamedList* GetProtocolParameterList() override
    {
        ++askedParameters;
        if (fail)
            throw CBaseException("stack failure");
        return parameters;
    }
    // Obeys the same fail flag as the parameter list but leaves askedParameters alone, so that
    // counter reflects list queries and nothing else.
    std::int32_t PassThroughA() override
    {
        if (fail)
            throw CBaseException("stack failure");
        return 401;
    }
    OdxNamedList* parameters = nullptr;
    bool fail = false;
    std::atomic<int> askedParameters{0};
};

class FakeLogicalLink : public FakeElement<OdxLogicalLinkElement> {
public:
    using FakeElement::FakeElement;
    OdxLocationElement* GetLocation() override
    {
        ++askedLocation;
        // Comes after the increment and before the pointer is read: a refused call is counted and
        // answers nothing.
        Fail();
        return location;
    }
    OdxProtocolStackElement* GetProtocolStack() override
    {
        ++askedStack;
        Fail();
        return stack;
    }
    OdxLocationElement* GetLocationByName(const std::string& name) override
    {
        ++askedByName;
        Fail();
        auto found = byName.find(name);
        // An unknown name is answered with null, not with an exception; only fail makes this call
        // throw.
        return found == byName.end() ? nullptr : found->second;
    }
    // Neither pass-through call looks at fail, so they answer even while the three queries throw.
    std::int32_t PassThroughA() override { return 501; }
    std::int32_t PassThroughB() override { return 502; }

    OdxLocationElement* location = nullptr;
    OdxProtocolStackElement* stack = nullptr;
    // Independent of location: the default location is found by name only if the test also enters
    // it here.
    std::map<std::string, OdxLocationElement*> byName;
    bool fail = false;
    std::atomic<int> askedLocation{0}, askedStack{0}, askedByName{0};

private:
    void Fail() const
    {
        if (fail)
            throw CBaseException("logical link failure");
    }
};

}  // namespace locationengine
}  // namespace testsupport

#endif
