// Parameter elements over the public sample databases: every parameter of every request and
// response of every layer answers every operation, down through its children, keys, units,
// constraints and text tables; and facts read by hand from somersault's ODX hold. Skipped when
// the samples are not present.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "engine/DataObject.h"
#include "engine/LocationElement.h"
#include "engine/OdxDatabase.h"
#include "tests/engine/EngineTestSupport.h"

namespace fs = boost::filesystem;
using enginetest::Names;
using enginetest::ProjectStore;
using enginetest::Service;
using enginetest::ShortName;

namespace {

// Walk looks each parameter's type up here with count, so a type code missing from this set fails
// the test. The digits run as in decimal: 0x7009 is followed by 0x7010, nothing lies between them,
// and 0x7012 is absent.
const std::set<std::uint32_t> kParameterTypes = {0x7001, 0x7002, 0x7003, 0x7004, 0x7005, 0x7006,
                                                 0x7007, 0x7008, 0x7009, 0x7010, 0x7011, 0x7013};
// The data type codes a parameter may report. Walk ties two of them to further rules: 18 is the
// one that may carry a text table, and 20 must have no XML element.
const std::set<std::uint32_t> kDataTypes = {1,  2,  3,  4,  5,  7,  11, 14, 15, 16, 17,
                                            18, 20, 21, 22, 24, 26, 27, 29, 30, 255};

// Calls `visit` with each item of an indexed list as that kind, from index 1.
template <class Kind, class Visit>
void ForEachIndexed(OdxIndexedList* list, Visit visit)
{
    // Indices run from 1 to GetCount() inclusive, and a null list gives no iterations, so callers
    // may pass an optional list unchecked.
    for (std::uint32_t i = 1; list && i <= static_cast<std::uint32_t>(list->GetCount()); ++i) {
        // GetItemByIndex takes a pointer to a non-const index. Passing a copy keeps the loop
        // counter intact whatever the call writes back.
        std::uint32_t index = i;
        Kind* item = OdxKind<Kind>(list->GetItemByIndex(&index));
        EXPECT_NE(nullptr, item) << i;
        // A missing item is recorded as a failure but not visited, and the remaining items are
        // still checked.
        if (item)
            visit(item);
    }
}

// Calls every operation of every element reachable from the parameters it is given and checks
// what must hold for any data.
class Walker {
public:
    // Counts distinct elements, not visits, because Walk increments it only after a successful
    // insert into m_seen.
    int Parameters() const { return m_parameters; }

    // Checks one parameter, then recurses into its child lists, its per-key structures and its key
    // parameters. WalkList calls back into Walk with depth + 1, so both the depth limit and the
    // set of seen elements hold along every path.
    void Walk(OdxParameterElement* parameter, int depth = 0)
    {
        // The order of the tests matters: a parameter refused for its depth is not inserted into
        // m_seen, so it can still be walked when a shorter path reaches it. The insert also ends
        // cycles, such as a structure and a key that lead back to each other.
        if (!parameter || depth > 16 || !m_seen.insert(parameter).second)
            return;
        ++m_parameters;
        const std::string name = ShortName(parameter);
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(1u, kParameterTypes.count(parameter->GetParameterType()));
        const std::uint32_t dataType = parameter->GetDataType();
        EXPECT_EQ(1u, kDataTypes.count(dataType)) << dataType;
        // IsComplex() and the engine's own classification of data types must agree for every
        // parameter, so a change to either one has to be matched in the other.
        EXPECT_EQ(engine::IsStructuredDataType(dataType), parameter->IsComplex());
        EXPECT_GE(parameter->GetBitPosition(), 0);
        // -1 is legal for byte position and bit length. The somersault parameter last_pos_response
        // reports it for both, whereas a bit position is never below 0.
        EXPECT_GE(parameter->GetBytePosition(), -1);
        EXPECT_GE(parameter->GetBitLength(), -1);
        // These three results are discarded because no range holds for arbitrary data; the calls
        // only have to return.
        parameter->GetMinLength();
        parameter->GetMaxLength();
        parameter->GetDecimalPlaces();
        const std::int32_t radix = parameter->GetRadix();
        EXPECT_TRUE(radix == 2 || radix == 8 || radix == 10 || radix == 16) << radix;
        ValueText value;
        parameter->GetDefaultValue(&value);
        // The terminator must fall inside the fixed text array, so a value that fills the array
        // completely fails here.
        EXPECT_LT(std::strlen(value.text), sizeof value.text);
        parameter->GetCodedDefaultValue(&value);
        // The one-element vector keeps this buffer on the heap instead of in the frame of Walk,
        // which can be active 17 times at once, for depths 0 to 16.
        std::vector<LongValueText> longValue(1);
        parameter->GetDefaultValueLong(longValue.data());
        char text[125];
        parameter->GetSystemParameterName(text);
        parameter->GetLookupText();
        const TiXmlElement* xml = parameter->GetXmlElement();
        // The XML element is optional, but when there is one it must not be a DTC-DOP.
        if (xml) {
            EXPECT_NE("DTC-DOP", xml->ValueStr());
        }
        if (dataType == 20) {
            EXPECT_EQ(nullptr, xml);
        }

        WalkList(parameter->GetParameterList(), depth);
        WalkList(parameter->GetTableStructParamList(), depth);
        // The extra entry gives data() a real element to point at even when the key count is 0.
        // With 4 keys there are 5 entries.
        std::vector<ValueText> entries(parameter->GetKeyCount() + 1);
        ValueTextArray keys{0, entries.data()};
        parameter->GetKeys(&keys);
        // The count written back by GetKeys bounds the loop below, so it has to stay within the
        // key count that sized the entries.
        EXPECT_LE(static_cast<std::uint32_t>(keys.count), parameter->GetKeyCount());
        for (std::int32_t i = 0; i < keys.count; ++i) {
            // GetParameterListByKey takes a writable string, so the key is copied out of the
            // entry. The copy is 125 characters long and its last one is overwritten with a
            // terminator, which leaves room for 124 characters of key text.
            std::vector<char> key(entries[static_cast<std::size_t>(i)].text,
                                  entries[static_cast<std::size_t>(i)].text + 125);
            key.back() = '\0';
            WalkList(parameter->GetParameterListByKey(key.data()), depth);
            // The same key is asked in two forms: as bare text above, and here as the whole entry,
            // which also carries the value's type.
            WalkList(parameter->GetStructureByKey(&entries[static_cast<std::size_t>(i)]), depth);
        }
        // Key parameters are reached directly rather than through a list, so the depth is raised
        // here instead of in WalkList.
        Walk(parameter->GetKeyParam(), depth + 1);
        Walk(parameter->GetTableKeyParam(), depth + 1);
        WalkUnit(parameter->GetUnit());
        WalkConstraint(parameter->GetInternalConstraint());
        WalkConstraint(parameter->GetPhysicalConstraint());
        OdxIndexedList* table = parameter->GetTextTableElementList();
        // One direction only: a text table implies data type 18, but a parameter of type 18
        // without a table is accepted.
        if (table) {
            EXPECT_EQ(18u, dataType);
        }
        ForEachIndexed<OdxTextTableElement>(table, [this](OdxTextTableElement* element) {
            char longName[255];
            element->GetLongName(longName);
            WalkInterval(element->GetInterval());
        });
    }

private:
    void WalkList(OdxNamedList* list, int depth)
    {
        // A null list means there are no children and is fine, but a list that exists must not be
        // empty.
        if (!list)
            return;
        const std::vector<std::string> names = Names(list);
        EXPECT_FALSE(names.empty());
        for (const std::string& name : names) {
            auto* parameter = OdxKind<OdxParameterElement>(list->GetItemByName(name));
            // The assertion returns from WalkList alone, so a name that cannot be resolved drops
            // the rest of this list while the caller goes on with the parameter's other parts.
            ASSERT_NE(nullptr, parameter) << name;
            // Looking a name up must lead to the element that reports the same name, which would
            // catch a list whose names and items are out of step.
            EXPECT_EQ(name, ShortName(parameter));
            Walk(parameter, depth + 1);
        }
    }

    void WalkUnit(OdxUnitElement* unit)
    {
        if (!unit)
            return;
        char text[125];
        unit->GetDisplayName(text);
        unit->GetFactor();
        unit->GetOffset();
        // The physical dimension is optional, and so is the unit itself.
        if (OdxPhysicalDimensionElement* dimension = unit->GetPhysicalDimension())
            dimension->GetExponent7();
        for (const std::string& name : Names(unit->GetUnitGroupList()))
            EXPECT_NE(nullptr, unit->GetUnitGroupList()->GetItemByName(name));
    }

    void WalkConstraint(OdxConstraintElement* constraint)
    {
        // Most of what a constraint offers is optional, but not its interval: WalkInterval fails
        // on null, both for the constraint itself and for each of its scales.
        if (!constraint)
            return;
        WalkInterval(constraint->GetInterval());
        ForEachIndexed<OdxScaleConstraintElement>(constraint->GetScaleConstraintList(),
                                                  [this](OdxScaleConstraintElement* scale) {
                                                      char text[1000];
                                                      scale->GetValidityText(text);
                                                      scale->GetValidity();
                                                      WalkInterval(scale->GetInterval());
                                                  });
    }

    void WalkInterval(OdxIntervalElement* interval)
    {
        ASSERT_NE(nullptr, interval);
        ValueText limit;
        // Both limits are read into the same buffer, since only the calls matter and not the
        // texts. What is checked is that each limit's type is closed, open or infinite.
        interval->GetLowerLimit(&limit);
        interval->GetUpperLimit(&limit);
        for (std::int32_t type : {interval->GetLowerLimitIntervalType(), interval->GetUpperLimitIntervalType()})
            EXPECT_TRUE(type == kOdxLimitClosed || type == kOdxLimitOpen || type == kOdxLimitInfinite) << type;
    }

    // Identity is the element's address, so an element that is handed out again by another list or
    // layer is neither walked nor counted twice.
    std::set<OdxParameterElement*> m_seen;
    int m_parameters = 0;
};

// Walks the parameters of every request and response of every primitive of every layer.
int WalkEveryLayer(Service& service)
{
    // One walker serves all layers, so the returned number is that of distinct parameter elements
    // in the whole project. An element shared by two layers is checked under the first one that
    // reaches it.
    Walker walker;
    // The project is dereferenced at once, so OpenProject must have succeeded before this function
    // is called.
    engine::LoadedProject& project = *service.Engine().Project();
    for (const auto& layer : service.Database().Layers()) {
        SCOPED_TRACE(layer->ShortName());
        OdxNamedList* primitives = engine::LocationElement::For(project, *layer)->GetDiagComPrimitiveList();
        for (const std::string& name : Names(primitives)) {
            SCOPED_TRACE(name);
            auto* primitive = OdxKind<OdxDiagComPrimitiveElement>(primitives->GetItemByName(name));
            if (!primitive) {
                // GoogleTest's ASSERT macros return without a value and cannot be used in a
                // function that returns int, hence the recorded failure followed by continue.
                ADD_FAILURE() << "no primitive " << name;
                continue;
            }
            // A primitive may come without a request; its responses are walked all the same.
            if (OdxRequestElement* request = primitive->GetRequest()) {
                OdxNamedList* parameters = request->GetRequestParameterList();
                for (const std::string& parameter : Names(parameters))
                    walker.Walk(
                        OdxKind<OdxRequestParameterElement>(parameters->GetItemByName(parameter))->GetParameter());
            }
            OdxNamedList* responses = primitive->GetResponseList();
            for (const std::string& response : Names(responses)) {
                OdxNamedList* parameters =
                    OdxKind<OdxResponseElement>(responses->GetItemByName(response))->GetResponseParameterList();
                for (const std::string& parameter : Names(parameters))
                    walker.Walk(
                        OdxKind<OdxResponseParameterElement>(parameters->GetItemByName(parameter))->GetParameter());
            }
        }
    }
    return walker.Parameters();
}

void OpenSample(ProjectStore& store, Service& service, const fs::path& pdx)
{
    // The file's stem becomes the project name under which it is stored and opened: somersault.pdx
    // is opened as "somersault".
    const std::string project = pdx.stem().string();
    store.AddCopy(project, pdx);
    // A fatal failure returns only from this helper. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that they do not walk a project that never opened.
    ASSERT_EQ(0, service->OpenProject(project)) << project;
}

TEST(ParameterSamples, EveryParameterOfTheCdaPdxFilesAnswersEveryOperation)
{
    SKIP_WITHOUT_SAMPLES();
    int projects = 0;
    for (fs::directory_iterator it(testsupport::SamplesDir() / "opensovd-cda"), end; it != end; ++it) {
        if (it->path().extension() != ".pdx")
            continue;
        SCOPED_TRACE(it->path().filename().string());
        // Each file gets its own store and service, so no project or element carries over from one
        // sample to the next.
        ProjectStore store;
        Service service;
        ASSERT_NO_FATAL_FAILURE(OpenSample(store, service, it->path()));
        EXPECT_GT(WalkEveryLayer(service), 0);
        ++projects;
    }
    // Without this check a directory holding no .pdx file would pass with nothing tested.
    EXPECT_GT(projects, 0);
}

TEST(ParameterSamples, TheSyntheticFilesWalkAndResolveTheirTableSnrefs)
{
    SKIP_WITHOUT_SAMPLES();
    testsupport::ArchiveFiles files;
    for (fs::directory_iterator it(testsupport::SamplesDir() / "opensovd-synthetic/synthetic-odx"), end; it != end;
         ++it)
        files.emplace_back(it->path().filename().string(), testsupport::ReadFile(it->path()));
    // This file lies one directory above the ones gathered by the loop, so it has to be added by
    // name. All of them go into a single archive and are opened as one project.
    files.emplace_back("snref-base.odx-d",
                       testsupport::ReadFile(testsupport::SamplesDir() / "opensovd-synthetic/snref-base.odx-d"));
    ProjectStore store;
    store.AddPdx("synthetic", files);
    Service service;
    ASSERT_EQ(0, service->OpenProject("synthetic"));
    EXPECT_GT(WalkEveryLayer(service), 40);

    const engine::DiagLayer* layer = service.Database().FindLayer("SnrefECU");
    ASSERT_NE(nullptr, layer);
    auto* primitive = OdxKind<OdxDiagComPrimitiveElement>(
        engine::LocationElement::For(*service.Engine().Project(), *layer)
            ->GetDiagComPrimitiveList()
            ->GetItemByName("ReadWithTableRowSnref"));
    ASSERT_NE(nullptr, primitive);
    OdxNamedList* parameters = primitive->GetRequest()->GetRequestParameterList();
    auto* key = OdxKind<OdxRequestParameterElement>(parameters->GetItemByName("KeyByRowSnref"));
    auto* structure = OdxKind<OdxRequestParameterElement>(parameters->GetItemByName("StructForRowSnrefKey"));
    ASSERT_TRUE(key && structure);
    // TableA's own row and the row its TABLE-ROW-REF names in TableB.
    EXPECT_EQ((std::vector<std::string>{"RowA1", "RowB1"}), Names(key->GetParameter()->GetTableStructParamList()));
    EXPECT_EQ("tk_row_snref", structure->GetParameter()->GetLookupText());
    // Pointer equality: the structure must hand out the very element that the request's list gives
    // for the key, not an equal one made separately.
    EXPECT_EQ(key->GetParameter(), structure->GetParameter()->GetTableKeyParam());
}

class SomersaultParameters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in SetUp keeps GoogleTest from running the test body, so the
        // tests below can rely on an open project.
        SKIP_WITHOUT_SAMPLES();
        const fs::path pdx = testsupport::SamplesDir() / "somersault/somersault.pdx";
        ASSERT_NO_FATAL_FAILURE(OpenSample(m_store, m_service, pdx));
    }

    // The parameter of a service's request ("" as message) or response of that name, seen from
    // the layer.
    OdxParameterElement* Find(const std::string& layer, const std::string& service, const std::string& message,
                              const std::string& name)
    {
        // Every step that finds nothing gives null instead of a failure, so callers assert on the
        // result before using it.
        const engine::DiagLayer* diagLayer = m_service.Database().FindLayer(layer);
        if (!diagLayer)
            return nullptr;
        OdxNamedList* primitives =
            engine::LocationElement::For(*m_service.Engine().Project(), *diagLayer)->GetDiagComPrimitiveList();
        auto* primitive =
            primitives ? OdxKind<OdxDiagComPrimitiveElement>(primitives->GetItemByName(service)) : nullptr;
        if (!primitive)
            return nullptr;
        // An empty message selects the request, which has no name to be looked up by; any other
        // text is taken as the name of a response.
        if (message.empty()) {
            OdxRequestElement* request = primitive->GetRequest();
            auto* parameter = request ? OdxKind<OdxRequestParameterElement>(
                                            request->GetRequestParameterList()->GetItemByName(name))
                                      : nullptr;
            return parameter ? parameter->GetParameter() : nullptr;
        }
        OdxNamedList* responses = primitive->GetResponseList();
        auto* response = responses ? OdxKind<OdxResponseElement>(responses->GetItemByName(message)) : nullptr;
        auto* parameter = response ? OdxKind<OdxResponseParameterElement>(
                                         response->GetResponseParameterList()->GetItemByName(name))
                                   : nullptr;
        return parameter ? parameter->GetParameter() : nullptr;
    }

    // Declared before the service and therefore destroyed after it, so the store outlives the
    // service that opened a project from it.
    ProjectStore m_store;
    Service m_service;
};

TEST_F(SomersaultParameters, EveryParameterOfEveryLayerAnswersEveryOperation)
{
    EXPECT_GT(WalkEveryLayer(m_service), 40);
}

TEST_F(SomersaultParameters, ParametersShowWhatTheOdxSays)
{
    // Each row is one lookup through Find and the values it must give. The three schroedinger rows
    // ask for the same service and parameter from different layers and expect data types 7, 11 and
    // 4, the last with 32 bits instead of 8, so they prove that the layer asked decides which
    // definition is seen.
    struct {
        const char* layer;
        const char* service;
        const char* message;
        const char* name;
        std::uint32_t parameterType;
        std::uint32_t dataType;
        std::int32_t bytePosition;
        std::int32_t bitLength;
        const char* defaultValue;
    } const facts[] = {
        {"somersault_base_variant", "do_forward_flips", "", "sid", 0x7003, 11, 0, 8, "BA"},
        {"somersault_base_variant", "do_forward_flips", "", "num_flips", 0x7001, 11, 2, 8, ""},
        {"somersault_base_variant", "do_forward_flips", "flips_not_done", "reason", 0x7013, 11, 2, 8, ""},
        {"somersault_base_variant", "do_forward_flips", "flips_not_done", "rq_sid", 0x7006, 3, 1, 8, ""},
        {"somersault_base_variant", "set_operation_params", "", "use_fire_ring", 0x7001, 18, 1, 8, ""},
        {"somersault_base_variant", "report_status", "", "id", 0x7003, 11, 1, 8, "00"},
        {"somersault_base_variant", "report_status", "status_report", "last_pos_response_key", 0x7009, 11, 3, 8,
         ""},
        {"somersault_base_variant", "report_status", "status_report", "last_pos_response", 0x7010, 26, -1, -1, ""},
        {"somersault_base_variant", "tester_present", "tester_present", "status", 0x7001, 11, 1, 8, "0"},
        {"somersault_base_variant", "report_status", "too_hot", "temperature", 0x7001, 11, 3, 8, ""},
        {"somersault_lazy", "do_forward_flips", "", "sid", 0x7003, 11, 0, 8, "BA"},
        {"somersault_base_variant", "schroedinger", "", "schroedinger_param", 0x7001, 7, 0, 8, ""},
        {"somersault_lazy", "schroedinger", "", "schroedinger_param", 0x7001, 11, 0, 8, ""},
        {"somersault_assiduous", "schroedinger", "", "schroedinger_param", 0x7001, 4, 0, 32, ""},
    };
    for (const auto& fact : facts) {
        SCOPED_TRACE(std::string(fact.layer) + " " + fact.service + " " + fact.message + " " + fact.name);
        OdxParameterElement* parameter = Find(fact.layer, fact.service, fact.message, fact.name);
        // A parameter that is not found ends the whole test, so the rows after it go unchecked;
        // the trace above tells which row it was.
        ASSERT_NE(nullptr, parameter);
        EXPECT_EQ(fact.parameterType, parameter->GetParameterType());
        EXPECT_EQ(fact.dataType, parameter->GetDataType());
        EXPECT_EQ(fact.bytePosition, parameter->GetBytePosition());
        EXPECT_EQ(fact.bitLength, parameter->GetBitLength());
        ValueText value;
        parameter->GetDefaultValue(&value);
        // The default is compared as text, so its form counts: "00" for id and "0" for status are
        // different results. An empty string stands for no default text.
        EXPECT_STREQ(fact.defaultValue, value.text);
    }
}

TEST_F(SomersaultParameters, TheStatusReportSelectsItsStructureByTheTableKey)
{
    OdxParameterElement* key =
        Find("somersault_base_variant", "report_status", "status_report", "last_pos_response_key");
    OdxParameterElement* structure =
        Find("somersault_base_variant", "report_status", "status_report", "last_pos_response");
    ASSERT_TRUE(key && structure);
    EXPECT_EQ("somersault.PR.report_status.last_pos_response_key", key->GetLookupText());
    EXPECT_EQ(key->GetLookupText(), structure->GetLookupText());
    EXPECT_EQ(key, structure->GetTableKeyParam());
    EXPECT_EQ(4u, key->GetKeyCount());
    // A key is a type and a text. Type 11 is the data type that the facts above give for
    // last_pos_response_key. Key "3" selects a structure of three parameters, and key "0" below
    // selects one with a single parameter named "none".
    ValueText grudging{11, "3"};
    EXPECT_EQ((std::vector<std::string>{"sid", "num_flips_done", "sault_time"}),
              Names(structure->GetStructureByKey(&grudging)));
    ValueText none{11, "0"};
    EXPECT_EQ((std::vector<std::string>{"none"}), Names(structure->GetStructureByKey(&none)));

    OdxParameterElement* fireRing = Find("somersault_base_variant", "set_operation_params", "", "use_fire_ring");
    ASSERT_NE(nullptr, fireRing);
    OdxIndexedList* table = fireRing->GetTextTableElementList();
    ASSERT_NE(nullptr, table);
    // This has to be fatal, because the entry with index 2 is dereferenced next. Indices start at
    // 1, so 2 is the last of the two.
    ASSERT_EQ(2, table->GetCount());
    std::uint32_t second = 2;
    EXPECT_EQ("true", enginetest::LongName(table->GetItemByIndex(&second)));

    OdxParameterElement* temperature = Find("somersault_base_variant", "report_status", "too_hot", "temperature");
    ASSERT_NE(nullptr, temperature);
    OdxUnitElement* unit = temperature->GetUnit();
    ASSERT_NE(nullptr, unit);
    EXPECT_EQ("celsius", ShortName(unit));
    EXPECT_DOUBLE_EQ(-273.15, unit->GetOffset());
    EXPECT_EQ(1, unit->GetPhysicalDimension()->GetExponent5());
}

}  // namespace
