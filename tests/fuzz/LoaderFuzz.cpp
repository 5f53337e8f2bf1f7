// Fuzz target of the project loader: the first byte chooses whether the rest is the text of an
// .odx-d file (even) or the bytes of a .pdx archive (odd). The input becomes the only project of
// a temporary project store, is opened through the engine's entry points, and everything the
// engine then hands out is walked before the service is destroyed. For ODX text the pass before
// TinyXML must also see at least the nesting TinyXML builds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <boost/filesystem.hpp>

#include "engine/XmlPreScan.h"
#include "engine/api/OdxService.h"
#include "support/TestSupport.h"
#include "tests/engine/TinyXmlDepth.h"
#include "tests/fuzz/FuzzLog.h"

namespace {

namespace fs = boost::filesystem;

// One store for the whole run, in the folder the run's log starts in.
struct Store {
    // Must stay before folder, whose initializer calls log.Home(); members are initialized in the
    // order they are declared.
    fuzzsupport::FuzzLog log;
    // Built from Home and not from the current directory, so inputs still land in the one store
    // after Trim has moved the run to another folder, which reaches it by link.
    fs::path folder = log.Home() / "ProjectDoc" / "Fuzz";
    // ProjectDoc has to exist before the first Trim, because a new run folder gets a link only to
    // a folder that is there.
    Store() { fs::create_directories(folder); }
};

Store& TheStore()
{
    // Made on the first input and kept until the program ends, so the inputs share one temporary
    // folder.
    static Store store;
    return store;
}

void CheckPreScan(const std::string& text)
{
    // Compares only texts the pass accepts. The pass may overestimate but not underestimate: with
    // deepest at 10, a TinyXML depth of 8 passes and one of 12 aborts.
    const engine::XmlPreScanResult scan = engine::PreScanXml(text);
    if (scan.kind == engine::XmlPreScanResult::Accepted && enginetest::TinyXmlDepth(text) > scan.deepest)
        std::abort();  // TinyXML nested deeper than the pass saw
}

// Visits every element once, reading every text and number it offers, within a budget that
// keeps one run short.
class Walker {
public:
    // Starts the walk: vehicles lead to links, links to locations and protocol stacks, and those
    // to nearly everything else. Results are mostly thrown away, as the calls are made to run the
    // engine's code, not to check its answers.
    void Vehicles(OdxNamedList* list)
    {
        ForEach(list, [this](OdxElement* e) {
            if (auto* vehicle = OdxKind<OdxVehicleInfoElement>(e))
                ForEach(vehicle->GetLogicalLinkList(), [this](OdxElement* l) { Link(OdxKind<OdxLogicalLinkElement>(l)); });
        });
    }

private:
    // Counts distinct addresses, lists as well as elements, and not calls.
    static constexpr int kBudget = 20000;

    bool First(const void* element)
    {
        // The insert comes last, so null and anything past the budget is not recorded. True is
        // given once for an address, before the caller descends, which ends cycles; as each
        // descent needs a new entry, the budget also limits how deep the recursion goes.
        return element && m_seen.size() < static_cast<std::size_t>(kBudget) && m_seen.insert(element).second;
    }

    // Room for the longest text any getter writes (a validity text: 999 bytes and the NUL).
    static constexpr std::size_t kTextBytes = 1024;

    void Texts(OdxElement* element)
    {
        // One buffer for the three getters, each overwriting the last. The content does not
        // matter, only that a getter writes no more than the buffer holds.
        char text[kTextBytes];
        element->GetShortName(text);
        element->GetLongName(text);
        element->GetDescription(text);
    }

    template <class Visit>
    void ForEach(OdxNamedList* list, Visit visit)
    {
        // Also turns away a null list, so callers pass on what a getter returns without testing
        // it.
        if (!First(list))
            return;
        const std::uint32_t count = list->GetCount();
        // Exactly as many slots as the list counts, so a list that writes more names than it
        // reported overruns the heap block, where a memory checker sees it.
        std::vector<EngineNameSlot> names(count);
        list->GetNames(names.data());
        std::vector<EngineNameSlot> second(count);
        list->GetSecondNames(second.data());
        for (const EngineNameSlot& name : names) {
            // Goes back through the list's own lookup, so the names it hands out are tested as
            // keys. If two names lead to the same element, First lets only one through.
            OdxElement* element = list->GetItemByName(name);
            if (First(element)) {
                Texts(element);
                visit(element);
            }
        }
        list->GetItemByName("");
    }

    void Indexed(OdxIndexedList* list)
    {
        if (!First(list))
            return;
        const std::int32_t count = list->GetCount();
        // Asks for one index below and one above a range starting at 1: a count of 3 tries 0 to 4,
        // and a negative count is taken as 0 and tries 0 and 1.
        for (std::uint32_t i = 0; i <= static_cast<std::uint32_t>(count < 0 ? 0 : count) + 1; ++i) {
            // The call gets a pointer to a copy, so nothing it writes there can disturb the loop.
            std::uint32_t index = i;
            OdxElement* element = list->GetItemByIndex(&index);
            if (!First(element))
                continue;
            Texts(element);
            if (auto* scale = OdxKind<OdxScaleConstraintElement>(element)) {
                Interval(scale->GetInterval());
                scale->GetValidity();
                scale->GetScaleInfo();
                char text[kTextBytes];
                scale->GetValidityText(text);
            } else if (auto* textTable = OdxKind<OdxTextTableElement>(element)) {
                Interval(textTable->GetInterval());
            }
        }
    }

    // Room for as many keys as the element counts (none past a sane count).
    static ValueTextArray Keys(std::uint32_t count, std::vector<ValueText>& room)
    {
        // A null entries pointer tells the caller to skip GetKeys, so an absurd count does not
        // turn into a huge allocation.
        if (count > 65536)
            return ValueTextArray{0, nullptr};
        // The extra slot keeps the pointer non-null for a count of 0, so GetKeys is still called
        // then. The array points into room, which the caller must keep alive and unchanged while
        // using it.
        room.assign(count + 1, ValueText{});
        // If the count stays at -1, the caller's loop over the keys does not run.
        return ValueTextArray{-1, room.data()};
    }

    void Interval(OdxIntervalElement* interval)
    {
        if (!First(interval))
            return;
        // Shared by both limits; the second call overwrites what the first one wrote.
        ValueText limit;
        interval->GetLowerLimit(&limit);
        interval->GetUpperLimit(&limit);
        interval->GetLowerLimitIntervalType();
        interval->GetUpperLimitIntervalType();
    }

    void Constraint(OdxConstraintElement* constraint)
    {
        if (!First(constraint))
            return;
        Interval(constraint->GetInterval());
        Indexed(constraint->GetScaleConstraintList());
    }

    void Link(OdxLogicalLinkElement* link)
    {
        // Tests only for null, as the ForEach that leads here has already recorded the link and
        // read its texts.
        if (!link)
            return;
        Location(link->GetLocation());
        Stack(link->GetProtocolStack());
        link->GetLocationByName("");
    }

    void Stack(OdxProtocolStackElement* stack)
    {
        if (!First(stack))
            return;
        Texts(stack);
        ForEach(stack->GetProtocolParameterList(), [this](OdxElement* e) { Parameter(OdxKind<OdxParameterElement>(e)); });
    }

    void Location(OdxLocationElement* location)
    {
        // Links that share a location cost one walk: the second call returns here.
        if (!First(location))
            return;
        Texts(location);
        // An empty visitor is enough where an element offers nothing more to call, since ForEach
        // itself fetches the names, looks each one up and reads the texts.
        ForEach(location->GetAdditionalAudienceList(), [](OdxElement*) {});
        ForEach(location->GetDataPrimitiveList(), [this](OdxElement* e) {
            if (auto* data = OdxKind<OdxDataPrimitiveElement>(e)) {
                Primitive(data->GetDiagComPrimitive());
                ForEach(data->GetAdditionalAudienceList(), [](OdxElement*) {});
                ForEach(data->GetEnabledAdditionalAudienceList(), [](OdxElement*) {});
                data->GetText(0, 0);
            }
        });
        ForEach(location->GetDiagComPrimitiveList(),
                [this](OdxElement* e) { Primitive(OdxKind<OdxDiagComPrimitiveElement>(e)); });
        ForEach(location->GetEcuStateChartList(), [this](OdxElement* e) {
            if (auto* chart = OdxKind<OdxEcuStateChartElement>(e)) {
                char text[kTextBytes];
                chart->GetSemantic(text);
                chart->GetStateTransitionPrimitiveListKey();
                ForEach(chart->GetStateTransitionPrimitiveList(),
                        [this](OdxElement* p) { Primitive(OdxKind<OdxDiagComPrimitiveElement>(p)); });
                ForEach(chart->GetEcuStateList(), [this](OdxElement* s) { State(OdxKind<OdxEcuStateElement>(s)); });
                ForEach(chart->GetEcuStateTransitionList(),
                        [this](OdxElement* t) { Transition(OdxKind<OdxEcuStateTransitionElement>(t)); });
                // Comes after the list of states, so a start state already recorded there is not
                // walked again.
                State(chart->GetStartState());
            }
        });
        ForEach(location->GetFaultMemoryList(), [this](OdxElement* e) {
            if (auto* memory = OdxKind<OdxFaultMemoryElement>(e)) {
                memory->GetDiagTroubleCodeByNumber(0);
                // Spans the full range of a 32-bit number, so the bounds themselves shut no code
                // out.
                ForEach(memory->GetDiagTroubleCodeList(0, 0xFFFFFFFFu), [](OdxElement* c) {
                    if (auto* code = OdxKind<OdxDiagTroubleCodeElement>(c)) {
                        code->PassThroughA();
                        code->PassThroughB();
                    }
                });
            }
        });
        ForEach(location->GetFunctionalClassList(), [this](OdxElement* e) {
            if (auto* functional = OdxKind<OdxFunctionalClassElement>(e)) {
                functional->GetDataPrimitiveListKey();
                ForEach(functional->GetDataPrimitiveList(), [](OdxElement*) {});
            }
        });
        ForEach(location->GetProtocolStackList(), [this](OdxElement* e) { Stack(OdxKind<OdxProtocolStackElement>(e)); });
        ForEach(location->GetTableList(), [this](OdxElement* e) { Table(OdxKind<OdxTableElement>(e)); });
        ForEach(location->GetUnitGroupList(), [this](OdxElement* e) { UnitGroup(OdxKind<OdxUnitGroupElement>(e)); });
    }

    void State(OdxEcuStateElement* state)
    {
        // States and transitions lead to each other, and this test ends the loop. Walking S1
        // reaches its transition T; T's source S1 is refused here, and its target S2 goes on.
        if (!First(state))
            return;
        Texts(state);
        ForEach(state->GetEcuStateTransitionList(),
                [this](OdxElement* t) { Transition(OdxKind<OdxEcuStateTransitionElement>(t)); });
    }

    void Transition(OdxEcuStateTransitionElement* transition)
    {
        // No test for repeats is needed: ForEach has recorded the transition, and State guards
        // both of its ends.
        if (!transition)
            return;
        State(transition->GetSourceState());
        State(transition->GetTargetState());
    }

    void Primitive(OdxDiagComPrimitiveElement* primitive)
    {
        if (!First(primitive))
            return;
        Texts(primitive);
        for (const char* semantic : {"", "DEFAULT"}) {
            primitive->GetEcuStateTransitionListKey(semantic);
            ForEach(primitive->GetEcuStateTransitionList(semantic),
                    [this](OdxElement* t) { Transition(OdxKind<OdxEcuStateTransitionElement>(t)); });
            primitive->GetPreConditionStateListKey(semantic);
            ForEach(primitive->GetPreConditionStateList(semantic),
                    [this](OdxElement* s) { State(OdxKind<OdxEcuStateElement>(s)); });
        }
        primitive->GetFunctionalClassListKey();
        ForEach(primitive->GetFunctionalClassList(), [](OdxElement*) {});
        if (OdxRequestElement* request = primitive->GetRequest()) {
            // The request is an element of its own, so it is recorded separately from the
            // primitive that owns it.
            if (First(request)) {
                Texts(request);
                ValueText pdu;
                request->GetDefaultPdu(&pdu);
                ForEach(request->GetRequestParameterList(), [this](OdxElement* e) {
                    if (auto* parameter = OdxKind<OdxRequestParameterElement>(e)) {
                        // The list holds request parameters, each of which gives access to an
                        // inner parameter; the inner one is what Parameter walks.
                        Parameter(parameter->GetParameter());
                        parameter->GetLengthKey();
                    }
                });
            }
        }
        // Kept in a variable because the full list and the three lists by type use the same
        // visitor.
        auto response = [this](OdxElement* e) {
            if (auto* message = OdxKind<OdxResponseElement>(e))
                ForEach(message->GetResponseParameterList(), [this](OdxElement* p) {
                    if (auto* parameter = OdxKind<OdxResponseParameterElement>(p)) {
                        Parameter(parameter->GetParameter());
                        parameter->GetLengthKey();
                        parameter->GetNrcConstValues();
                    }
                });
        };
        ForEach(primitive->GetResponseList(), response);
        // Responses already met in the full list are skipped here, but the lists by type still
        // have their counts, names and lookups run.
        for (std::int32_t type : {kOdxPositiveResponse, kOdxNegativeResponse, kOdxGlobalNegativeResponse})
            ForEach(primitive->GetResponseListByType(type), response);
    }

    void Parameter(OdxParameterElement* parameter)
    {
        // Parameters reach others through structures, table rows and key parameters, so this test
        // is what ends a structure that leads back to itself.
        if (!First(parameter))
            return;
        Texts(parameter);
        parameter->GetBitLength();
        parameter->GetBitPosition();
        parameter->GetBytePosition();
        parameter->GetDecimalPlaces();
        parameter->GetMaxLength();
        parameter->GetMinLength();
        parameter->GetRadix();
        parameter->GetDataType();
        parameter->GetParameterType();
        parameter->IsComplex();
        ValueText value;
        parameter->GetDefaultValue(&value);
        parameter->GetCodedDefaultValue(&value);
        // Static, so the levels of the recursion share one instead of each putting its own on the
        // stack. A nested call may overwrite it, as nothing reads it back.
        static LongValueText longValue;
        parameter->GetDefaultValueLong(&longValue);
        // Must outlive keyArray, whose entries point into it until the loop over the keys below is
        // done.
        std::vector<ValueText> keys;
        ValueTextArray keyArray = Keys(parameter->GetKeyCount(), keys);
        if (keyArray.entries)
            parameter->GetKeys(&keyArray);
        char text[kTextBytes];
        parameter->GetSystemParameterName(text);
        parameter->GetXmlElement();
        parameter->GetLookupText();
        auto visit = [this](OdxElement* e) { Parameter(OdxKind<OdxParameterElement>(e)); };
        ForEach(parameter->GetParameterList(), visit);
        ForEach(parameter->GetTableStructParamList(), visit);
        // Bounded by the count GetKeys reports and by the room as well: with 3 keys announced
        // there are 4 slots, so a reported count of 5 still stops after 4. Null entries mean
        // GetKeys was not called.
        for (std::int32_t i = 0; keyArray.entries && i < keyArray.count && i < static_cast<std::int32_t>(keys.size()); ++i) {
            // A copy, because GetStructureByKey takes a pointer to it and the stored key should
            // stay as it was.
            ValueText key = keys[static_cast<std::size_t>(i)];
            ForEach(parameter->GetStructureByKey(&key), visit);
            // strncpy leaves out the NUL when the key fills the space, so the last byte is set by
            // hand afterwards.
            std::strncpy(text, key.text, sizeof text - 1);
            text[sizeof text - 1] = '\0';
            ForEach(parameter->GetParameterListByKey(text), visit);
        }
        // The getters from here on may return null; the functions they are passed to test for it.
        Table(parameter->GetTable());
        Parameter(parameter->GetTableKeyParam());
        Parameter(parameter->GetKeyParam());
        Unit(parameter->GetUnit());
        Constraint(parameter->GetInternalConstraint());
        Constraint(parameter->GetPhysicalConstraint());
        Indexed(parameter->GetTextTableElementList());
    }

    void Table(OdxTableElement* table)
    {
        if (!First(table))
            return;
        Texts(table);
        table->GetTableInfo();
        std::vector<ValueText> keys;
        ValueTextArray keyArray = Keys(table->GetKeyCount(), keys);
        // Only the call is exercised here; unlike in Parameter, the keys are not used for lookups
        // afterwards.
        if (keyArray.entries)
            table->GetKeys(&keyArray);
        table->GetDiagComPrimitiveListKey();
        ForEach(table->GetDiagComPrimitiveList(), [this](OdxElement* e) { Primitive(OdxKind<OdxDiagComPrimitiveElement>(e)); });
        table->GetDiagComPrimitiveKey("");
        Primitive(table->GetDiagComPrimitiveByConnectorSemantic(""));
        // Walked here and not by ForEach, as rows offer keys beside their names and need calls of
        // their own. It stays last, since a refused list returns from the whole function.
        OdxTableRowList* rows = table->GetTableRowList();
        if (!First(rows))
            return;
        const std::uint32_t count = rows->GetCount();
        std::vector<EngineNameSlot> names(count);
        rows->GetNames(names.data());
        std::vector<EngineNameSlot> rowKeys(count);
        rows->GetKeys(rowKeys.data());
        for (const EngineNameSlot& name : names) {
            auto* row = OdxKind<OdxTableRowElement>(rows->GetItemByName(name));
            if (!row)
                continue;
            // A row is passed on as a parameter, which records it and reads its texts. The row's
            // own calls below run whether or not Parameter had seen it before.
            Parameter(row);
            char key[kTextBytes];
            row->GetEcuStateTransitionListKey("", key);
            row->GetPreConditionStateListKey("", key);
            ForEach(row->GetEcuStateTransitionList(""), [](OdxElement*) {});
            ForEach(row->GetPreConditionStateList(""), [](OdxElement*) {});
            ValueText rowKey;
            row->GetKey(&rowKey);
        }
    }

    void Unit(OdxUnitElement* unit)
    {
        // Units list their groups and groups list their units; this test stops the walk from going
        // round between them.
        if (!First(unit))
            return;
        Texts(unit);
        char text[kTextBytes];
        unit->GetDisplayName(text);
        unit->GetFactor();
        unit->GetOffset();
        // Not recorded, as nothing further is reached from a dimension; one shared by several
        // units is simply read again.
        if (OdxPhysicalDimensionElement* dimension = unit->GetPhysicalDimension()) {
            Texts(dimension);
            dimension->GetExponent1();
            dimension->GetExponent7();
        }
        ForEach(unit->GetUnitGroupList(), [this](OdxElement* e) { UnitGroup(OdxKind<OdxUnitGroupElement>(e)); });
    }

    void UnitGroup(OdxUnitGroupElement* group)
    {
        // ForEach has already recorded the group and read its texts, so only null is left to test.
        if (!group)
            return;
        char text[kTextBytes];
        group->GetCategory(text);
        ForEach(group->GetUnitList(), [this](OdxElement* e) { Unit(OdxKind<OdxUnitElement>(e)); });
    }

    // Addresses mean something only while the service lives, since a later one may reuse them;
    // that is why each input gets a new Walker.
    std::unordered_set<const void*> m_seen;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Store& store = TheStore();
    // Only the lowest bit decides: 0x41 makes an archive, 0x40 a text. Empty input counts as an
    // empty text.
    const bool archive = size > 0 && (data[0] & 1);
    const std::string content = size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string();
    const fs::path file = store.folder / (archive ? "Fuzz.pdx" : "Fuzz.odx-d");
    testsupport::WriteFile(file, content);
    // Done before the engine opens the file, so a depth mismatch aborts here and is not mixed up
    // with a failure in the loader.
    if (!archive)
        CheckPreScan(content);

    char key = 0;
    // No project object exists behind this pointer; the address of key only identifies the
    // service. The same pointer goes to the destroy call, so key has to live until then.
    CMCDProject* project = reinterpret_cast<CMCDProject*>(&key);
    OdxService* service = CreateODXServiceByID_API(project);
    if (service) {
        try {
            service->SetEngineParameter("");
            service->OpenProject("Fuzz");
            // The walk must finish before the service is destroyed, because it follows raw
            // pointers the service handed out.
            Walker().Vehicles(service->GetVehicleInformationList());
        } catch (const CBaseException&) {
            // Refused input: what the loader is for.
        }
        // Placed after the handler, so a refused project has its service destroyed as well.
        DestoryODXServiceByID_API(project);
    }
    boost::system::error_code error;
    // Removed once the service is gone, so the next input is again the only project file even if
    // it is of the other kind.
    fs::remove(file, error);
    // Trim can change the current directory, so it waits until no project is open.
    store.log.Trim();
    return 0;
}
