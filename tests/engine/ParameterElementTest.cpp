// Parameter elements over our own fixture: every PARAM kind with its codes, positions, lengths
// and default texts, the data objects handed out, the children of structures, fields,
// multiplexers, environment data and tables, key parameters, units, constraints and text tables,
// and the SNREFs that resolve in the viewed layer.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "engine/DiagLayer.h"
#include "engine/LayerCollections.h"
#include "engine/LocationElement.h"
#include "engine/OdxDatabase.h"
#include "engine/OdxXml.h"
#include "engine/ParameterElement.h"
#include "tests/engine/EngineTestSupport.h"

using enginetest::LongName;
using enginetest::Names;
using enginetest::ProjectStore;
using enginetest::Service;
using enginetest::ShortName;

namespace {

// GoogleTest builds a new fixture object per TEST_F, so each test opens the project afresh and
// reads a log that holds only its own lines. Several tests rely on that when they search the log.
class ParameterElements : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_store.AddFile("Params", ".odx-d", testsupport::DataFile("engine-parameters.odx-d"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the helpers below can
        // count on an open project.
        ASSERT_EQ(0, m_service->OpenProject("Params"));
    }

    engine::LoadedProject& Project() { return *m_service.Engine().Project(); }

    const engine::DiagLayer& Layer(const std::string& name)
    {
        const engine::DiagLayer* layer = m_service.Database().FindLayer(name);
        EXPECT_NE(nullptr, layer) << name;
        return *layer;
    }

    // The PARAM of that short name in the base variant's REQUEST, POS-RESPONSE or NEG-RESPONSE of
    // that short name.
    const engine::XmlNode* ParamNode(const std::string& message, const std::string& name)
    {
        // The node is looked up in the base variant even when Param is asked for another layer.
        // Both layers thus start from the same XML node, and a difference between their elements
        // comes from the layer alone.
        const engine::XmlNode* base = Layer("BV_Params").Element();
        // The first match wins in this order, so a message name used by both a request and a
        // response would give the request's PARAM. A message that matches but lacks the parameter
        // does not end the search.
        for (const char* path : {"REQUESTS/REQUEST", "POS-RESPONSES/POS-RESPONSE", "NEG-RESPONSES/NEG-RESPONSE"})
            for (const engine::XmlNode* candidate : engine::ElementsAt(base, path))
                if (engine::ShortNameOf(candidate) == message)
                    for (const engine::XmlNode* param : engine::ElementsAt(candidate, "PARAMS/PARAM"))
                        if (engine::ShortNameOf(param) == name)
                            return param;
        // This records a non-fatal failure because the ASSERT_ macros need a function that returns
        // void.
        ADD_FAILURE() << message << "/" << name << " not in the fixture";
        return nullptr;
    }

    // Joins the node from the base variant with the layer it is viewed in. A null result is
    // reported here without ending the test, so callers that need to stop use ASSERT_NE on it
    // themselves.
    OdxParameterElement* Param(const std::string& message, const std::string& name,
                               const std::string& layer = "BV_Params")
    {
        OdxParameterElement* parameter = engine::ParameterOf(Project(), Layer(layer), ParamNode(message, name));
        EXPECT_NE(nullptr, parameter) << name;
        return parameter;
    }

    OdxParameterElement* Request(const std::string& name) { return Param("AllKindsRequest", name); }
    OdxParameterElement* Response(const std::string& name) { return Param("AllStructures", name); }

    // Declared before the service, so it is destroyed after it: the store with its files and log
    // outlives the service that has the project open.
    ProjectStore m_store;
    Service m_service;
};

// The ID of the element a parameter hands out, or "null".
std::string XmlId(OdxParameterElement* parameter)
{
    const TiXmlElement* element = parameter->GetXmlElement();
    // Three results stay distinguishable: "null" when there is no element, the ID when there is
    // one, and an empty text for an element without an ID attribute, for which TinyXML returns a
    // null pointer.
    const char* id = element ? element->Attribute("ID") : "null";
    return id ? id : "";
}

// The text (and type) a default-value operation writes into a record filled with junk first.
std::string ValueOf(OdxParameterElement* parameter, void (OdxParameterElement::*operation)(ValueText*),
                    std::int32_t* type)
{
    ValueText value;
    // An operation that wrote nothing would leave a text of x's and the type 0x78787878, so an
    // expected empty text or type 255 proves that the operation really filled the record.
    std::memset(&value, 'x', sizeof value);
    (parameter->*operation)(&value);
    if (type)
        *type = value.type;
    return value.text;
}

std::string Default(OdxParameterElement* parameter, std::int32_t* type = nullptr)
{
    return ValueOf(parameter, &OdxParameterElement::GetDefaultValue, type);
}

std::string CodedDefault(OdxParameterElement* parameter, std::int32_t* type = nullptr)
{
    return ValueOf(parameter, &OdxParameterElement::GetCodedDefaultValue, type);
}

std::string Lower(OdxIntervalElement* interval)
{
    ValueText limit;
    interval->GetLowerLimit(&limit);
    return limit.text;
}

std::string Upper(OdxIntervalElement* interval)
{
    ValueText limit;
    interval->GetUpperLimit(&limit);
    return limit.text;
}

// The request PARAMs of that layer of an opened project as parameter elements, by short name;
// none when the layer is missing.
std::map<std::string, OdxParameterElement*> RequestParamsOf(Service& service, const std::string& layerName)
{
    // Keyed by short name over all requests of the layer, so of two PARAMs with the same name the
    // later one stays in the map.
    std::map<std::string, OdxParameterElement*> byName;
    const engine::DiagLayer* layer = service.Database().FindLayer(layerName);
    if (!layer)
        return byName;
    for (const engine::XmlNode* param : engine::ElementsAt(layer->Element(), "REQUESTS/REQUEST/PARAMS/PARAM"))
        byName[engine::ShortNameOf(param)] = engine::ParameterOf(*service.Engine().Project(), *layer, param);
    return byName;
}

std::vector<std::string> ChildNames(OdxParameterElement* parameter) { return Names(parameter->GetParameterList()); }

OdxParameterElement* Item(OdxNamedList* list, const std::string& name)
{
    // A missing list gives null just as a missing item does, so one ASSERT_NE in the caller covers
    // both.
    return list ? OdxKind<OdxParameterElement>(list->GetItemByName(name)) : nullptr;
}

std::vector<std::string> KeysOf(OdxParameterElement* parameter, std::int32_t* type = nullptr)
{
    // One entry more than the key count, so that data() points at a real record even when there
    // are no keys. Two keys give a buffer of three.
    std::vector<ValueText> entries(parameter->GetKeyCount() + 1);
    // The count starts at -1, so GetKeys has to set it: left untouched, the loop below would not
    // run and the result would be empty.
    ValueTextArray keys{-1, entries.data()};
    parameter->GetKeys(&keys);
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < keys.count; ++i)
        texts.push_back(entries[static_cast<std::size_t>(i)].text);
    // The type comes from the first key and is left as the caller set it when there are none.
    if (type && keys.count > 0)
        *type = entries[0].type;
    return texts;
}

// One row of the table below. A bitLength of -1 stands for a length that is not fixed, a
// bytePosition of -1 for a position that is not known, and xmlId follows XmlId, with "null" for no
// element.
struct KindCase {
    const char* message;
    const char* name;
    std::uint32_t parameterType;
    std::uint32_t dataType;
    std::int32_t bitLength;
    std::int32_t bytePosition;
    std::int32_t bitPosition;
    bool complex;
    const char* xmlId;
};

TEST_F(ParameterElements, AnswerTheCodesPositionsAndDataObjectOfEveryKind)
{
    // Nibble and Gap share byte 3: four bits from bit 4 and four bits from bit 0. Lost and Broken
    // keep their parameter type 0x7001 and answer only the data object side as absent, with type
    // 255, length -1 and no element. Dtc counts as complex although it hands out no element.
    const KindCase cases[] = {
        {"AllKindsRequest", "SID", 0x7003, 11, 8, 0, 0, false, "null"},
        {"AllKindsRequest", "Nibble", 0x7003, 11, 4, 3, 4, false, "null"},
        {"AllKindsRequest", "Gap", 0x7002, 2, 4, 3, 0, false, "null"},
        {"AllKindsRequest", "Level", 0x7001, 4, 8, 4, 0, false, "DOP.Temp"},
        {"AllKindsRequest", "Fixed", 0x7004, 11, 8, 5, 0, false, "DOP.Byte"},
        {"AllKindsRequest", "Len", 0x7005, 11, 8, 6, 0, false, "DOP.Count"},
        {"AllKindsRequest", "Data", 0x7001, 3, -1, 7, 0, false, "DOP.Blob"},
        {"AllKindsRequest", "Sys", 0x7007, 11, 16, 8, 0, false, "DOP.Word"},
        {"AllKindsRequest", "Dyn", 0x7008, 21, -1, 10, 0, true, "null"},
        {"AllKindsRequest", "Key", 0x7009, 11, 8, 11, 0, false, "DOP.Count"},
        {"AllKindsRequest", "Row", 0x7010, 26, -1, 12, 0, true, "null"},
        {"AllKindsRequest", "RowBySnref", 0x7010, 26, -1, -1, 0, true, "null"},
        {"AllKindsRequest", "Entry", 0x7011, 21, -1, -1, 0, true, "null"},
        {"AllKindsRequest", "Mode", 0x7001, 18, 8, 13, 0, false, "DOP.State"},
        {"AllKindsRequest", "Text", 0x7001, 1, -1, 14, 0, false, "DOP.Name"},
        {"AllKindsRequest", "Ratio", 0x7001, 5, 64, -1, 0, false, "DOP.Ratio"},
        {"AllKindsRequest", "Label", 0x7001, 27, -1, 30, 0, false, "DOP.Label"},
        {"AllKindsRequest", "Tag", 0x7003, 1, 16, 32, 0, false, "null"},
        {"AllKindsRequest", "Lost", 0x7001, 255, -1, 34, 0, false, "null"},
        {"AllStructures", "Echo", 0x7006, 3, 16, 1, 0, false, "null"},
        {"AllStructures", "Pair", 0x7001, 17, 32, 3, 0, true, "ST.Pair"},
        {"AllStructures", "Pairs", 0x7001, 15, 72, -1, 0, true, "SF.Pairs"},
        {"AllStructures", "Items", 0x7001, 29, -1, -1, 0, true, "DLF.Items"},
        {"AllStructures", "Until", 0x7001, 30, -1, -1, 0, true, "DEF.Until"},
        {"AllStructures", "Rest", 0x7001, 22, -1, -1, 0, true, "EOPF.Rest"},
        {"AllStructures", "Sel", 0x7001, 16, -1, -1, 0, true, "MUX.Sel"},
        {"AllStructures", "Dtc", 0x7001, 20, 24, -1, 0, true, "null"},
        {"AllStructures", "Env", 0x7001, 24, -1, -1, 0, true, "EDD.Env"},
        {"AllStructures", "Sized", 0x7001, 17, 32, -1, 0, true, "ST.Sized"},
        {"AllStructures", "Open", 0x7001, 17, -1, -1, 0, true, "ST.Open"},
        {"AllStructures", "Broken", 0x7001, 255, -1, -1, 0, false, "null"},
        {"Reject", "NRC", 0x7013, 11, 8, 2, 0, false, "null"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        OdxParameterElement* parameter = Param(c.message, c.name);
        // Ends the whole test at the first missing parameter, because the lines below dereference
        // it.
        ASSERT_NE(nullptr, parameter);
        EXPECT_EQ(c.name, ShortName(parameter));
        EXPECT_EQ(c.parameterType, parameter->GetParameterType());
        EXPECT_EQ(c.dataType, parameter->GetDataType());
        EXPECT_EQ(c.bitLength, parameter->GetBitLength());
        EXPECT_EQ(c.bytePosition, parameter->GetBytePosition());
        EXPECT_EQ(c.bitPosition, parameter->GetBitPosition());
        EXPECT_EQ(c.complex, parameter->IsComplex());
        EXPECT_EQ(c.xmlId, XmlId(parameter));
    }
    EXPECT_EQ("Service identifier", LongName(Request("SID")));
}

TEST_F(ParameterElements, WriteTheDefaultValuesInTheFormatsOfTheCoding)
{
    // The value is the text shown to a user and coded is the text before conversion. For Level the
    // numbers fit 0.5 * coded - 40: 120 gives 20, and the internal limits 0 and 250 tested further
    // down give the physical limits -40 and 85. Where the value is empty, its type is 255.
    struct {
        const char* name;
        const char* value;
        std::int32_t valueType;
        const char* coded;
    } const cases[] = {
        {"SID", "22", 11, "34"},         // hexadecimal of bit length / 4 digits, decimal
        {"Did", "1234", 11, "4660"},
        {"Nibble", "A", 11, "10"},
        {"Negative", "FE", 7, "254"},    // two's complement in its bits
        {"Tag", "4F4B", 1, "OK"},        // a text by its bytes
        {"Gap", "", 255, "0000"},        // a bit text of its bit length
        {"Level", "20", 4, "120"},       // through the linear compu method
        {"Fixed", "AB", 11, "171"},      // as the decoder prints a hexadecimal display radix
        {"Mode", "On", 18, "1"},         // through the text table's inverse value
        {"Text", "", 255, ""},
        {"Dyn", "", 255, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 0, which no row expects, so a type that was not handed over shows up. The call
        // to Default has to come before the check of the type it fills.
        std::int32_t type = 0;
        EXPECT_EQ(c.value, Default(Request(c.name), &type));
        EXPECT_EQ(c.valueType, type);
        EXPECT_EQ(c.coded, CodedDefault(Request(c.name)));
    }
    // NRC has a data type and a fixed length of 8 bits, yet no default in either form. A structure
    // such as Pair has none either.
    EXPECT_EQ("", Default(Param("Reject", "NRC")));
    EXPECT_EQ("", CodedDefault(Param("Reject", "NRC")));
    EXPECT_EQ("", Default(Response("Pair")));

    // The long variant fills a different record but has to agree with GetDefaultValue in text and
    // type.
    LongValueText longValue;
    Request("Did")->GetDefaultValueLong(&longValue);
    EXPECT_EQ("1234", std::string(longValue.text));
    EXPECT_EQ(11, longValue.type);
}

TEST_F(ParameterElements, AnswerLengthsDecimalPlacesRadixLookupTextsAndSystemNames)
{
    OdxParameterElement* text = Request("Text");
    EXPECT_EQ(1, text->GetMinLength());
    EXPECT_EQ(16, text->GetMaxLength());
    OdxParameterElement* level = Request("Level");
    // Negative means that no length limit applies. The checks accept any negative number, so
    // callers should test for less than zero and not for one value.
    EXPECT_LT(level->GetMinLength(), 0);
    EXPECT_LT(level->GetMaxLength(), 0);
    EXPECT_EQ(1, level->GetDecimalPlaces());
    // Decimal places follow the same rule: negative when none are given, as opposed to the 1 of
    // Level.
    EXPECT_LT(Request("Ratio")->GetDecimalPlaces(), 0);

    EXPECT_EQ(10, level->GetRadix());
    EXPECT_EQ(16, Request("Fixed")->GetRadix());
    EXPECT_EQ(2, Request("Sys")->GetRadix());
    EXPECT_EQ(8, Request("Len")->GetRadix());
    // The radix does not describe how a coded constant is printed: SID answers 10 here although
    // its default text "22" is the hexadecimal form of 34.
    EXPECT_EQ(10, Request("SID")->GetRadix());

    EXPECT_EQ("P.Len", Request("Len")->GetLookupText());
    EXPECT_EQ("P.Key", Request("Key")->GetLookupText());
    // A table structure answers the same text as its key parameter, whether it names the key by ID
    // or, as RowBySnref does, by short name. Comparing the texts is enough to pair the two.
    EXPECT_EQ("P.Key", Request("Row")->GetLookupText());
    EXPECT_EQ("P.Key", Request("RowBySnref")->GetLookupText());
    EXPECT_EQ("", Request("Data")->GetLookupText());
    EXPECT_EQ("", Request("SID")->GetLookupText());

    char name[125];
    Request("Sys")->GetSystemParameterName(name);
    EXPECT_STREQ("TIMEZONE", name);
    // The buffer still holds "TIMEZONE" from the call above, so the empty text shows that the call
    // clears it for a parameter of another kind.
    Request("Level")->GetSystemParameterName(name);
    EXPECT_STREQ("", name);
}

TEST_F(ParameterElements, AreTheSameElementPerLayerAndResolveSnrefsInTheViewedLayer)
{
    OdxParameterElement* base = Request("Flip");
    // Pointer equality is the contract: asking again for the same PARAM in the same layer gives
    // the same element, not an equal copy.
    EXPECT_EQ(base, Request("Flip"));
    OdxParameterElement* variant = Param("AllKindsRequest", "Flip", "EV_Params");
    // The same PARAM node seen from the variant is another element, because its short-name
    // reference finds another data object there: 16 bits of type 11 in place of 8 bits of type 7.
    EXPECT_NE(base, variant);
    EXPECT_EQ("DOP.Switchable", XmlId(base));
    EXPECT_EQ(7u, base->GetDataType());
    EXPECT_EQ(8, base->GetBitLength());
    EXPECT_EQ("EV.DOP.Switchable", XmlId(variant));
    EXPECT_EQ(11u, variant->GetDataType());
    EXPECT_EQ(16, variant->GetBitLength());
    // A reference by ID is the same data object from every layer.
    EXPECT_EQ(XmlId(Request("Level")), XmlId(Param("AllKindsRequest", "Level", "EV_Params")));
}

TEST_F(ParameterElements, LogTheReferencesThatDangleAndLeaveOnlyTheirItemAbsent)
{
    // The calls come first and the log is read after them, so that whatever they report while
    // following a reference is in the text that is searched.
    EXPECT_EQ(255u, Request("Lost")->GetDataType());
    EXPECT_EQ(255u, Response("Broken")->GetDataType());
    EXPECT_EQ(nullptr, Request("Fixed")->GetUnit());
    // Asked a second time on purpose, so that a repeated log line would be caught by the
    // comparison of find and rfind below.
    EXPECT_EQ(nullptr, Request("Fixed")->GetUnit());
    // The reference to ED.Missing costs only its own entry: the environment data that do resolve
    // are still listed.
    EXPECT_EQ((std::vector<std::string>{"Always", "OnOverheat"}), ChildNames(Response("Env")));
    const std::string log = m_store.LogText();
    // One line for the dangling unit, however often it is asked for.
    const std::string unit = "UNIT.Missing";
    // Equal first and last positions mean at most one occurrence. They would also be equal if the
    // text were absent, which the check for UNIT.Missing below rules out.
    EXPECT_EQ(log.find(unit), log.rfind(unit));
    EXPECT_TRUE(enginetest::Contains(log, "NoSuchDop"));
    EXPECT_TRUE(enginetest::Contains(log, "DOP.Missing"));
    EXPECT_TRUE(enginetest::Contains(log, "UNIT.Missing"));
    EXPECT_TRUE(enginetest::Contains(log, "ED.Missing"));
}

TEST_F(ParameterElements, ListTheChildrenOfStructuresAndFields)
{
    OdxParameterElement* pair = Response("Pair");
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), ChildNames(pair));
    // The list is one object per parameter, so a caller may compare or keep the pointer between
    // calls.
    EXPECT_EQ(pair->GetParameterList(), pair->GetParameterList());
    OdxParameterElement* b = Item(pair->GetParameterList(), "B");
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(1, b->GetBytePosition());
    EXPECT_EQ(2, b->GetBitPosition());
    // B ends at bit 8 + 2 + 16 = 26, which takes four whole bytes and so agrees with the 32 bits
    // expected of Pair in the table of kinds.
    EXPECT_EQ(16, b->GetBitLength());
    // A field's items are the parameters of its basic structure: the same elements.
    for (const char* field : {"Pairs", "Items", "Until"}) {
        SCOPED_TRACE(field);
        // Compared by pointer with the B reached through Pair: the three fields and the structure
        // parameter share one set of child elements.
        EXPECT_EQ(b, Item(Response(field)->GetParameterList(), "B"));
    }
    EXPECT_EQ((std::vector<std::string>{"Text"}), ChildNames(Response("Sized")));

    // Without children the answer is null and not an empty list. That includes Row and Dyn,
    // although both count as complex.
    for (const char* simple : {"SID", "Level", "Key", "Row", "Dyn", "Lost"})
        EXPECT_EQ(nullptr, Request(simple)->GetParameterList()) << simple;
    EXPECT_EQ(nullptr, Response("Dtc")->GetParameterList());
}

TEST_F(ParameterElements, GiveFieldsAndMultiplexersTheirKeyParameter)
{
    OdxParameterElement* count = Response("Items")->GetKeyParam();
    ASSERT_NE(nullptr, count);
    // The key parameter has no PARAM of its own to be found by, so the repeated call checks that
    // it is made once and then kept.
    EXPECT_EQ(count, Response("Items")->GetKeyParam());
    EXPECT_EQ("Count", ShortName(count));
    EXPECT_EQ(0x7001u, count->GetParameterType());
    EXPECT_EQ(11u, count->GetDataType());
    EXPECT_EQ(0, count->GetBytePosition());
    // Bit position 1 belongs to the place where Items keeps its count. The Count of Sel has its
    // own place, so a position must be read from the key of the right owner.
    EXPECT_EQ(1, count->GetBitPosition());
    EXPECT_EQ(8, count->GetBitLength());
    EXPECT_EQ("DOP.Count", XmlId(count));

    OdxParameterElement* marker = Response("Until")->GetKeyParam();
    ASSERT_NE(nullptr, marker);
    // The end marker takes the name of its field, although its data object is the same DOP.Count
    // that gives the other two keys the name Count.
    EXPECT_EQ("Until", ShortName(marker));
    EXPECT_EQ("DOP.Count", XmlId(marker));
    EXPECT_EQ(8, marker->GetBitLength());
    // A marker is looked for after the items and has no fixed place, hence -1.
    EXPECT_EQ(-1, marker->GetBytePosition());

    OdxParameterElement* switchKey = Response("Sel")->GetKeyParam();
    ASSERT_NE(nullptr, switchKey);
    EXPECT_EQ("Count", ShortName(switchKey));
    EXPECT_EQ(0, switchKey->GetBytePosition());
    // Same name and same byte, but each owner has its own key element. Code that looks keys up by
    // short name would mix them up.
    EXPECT_NE(count, switchKey);

    // Neither a field without a count or marker nor a structure has a key to hand out. A table
    // structure answers null too, since its key is reached through GetTableKeyParam.
    for (const char* other : {"Pairs", "Rest", "Pair", "Dtc"})
        EXPECT_EQ(nullptr, Response(other)->GetKeyParam()) << other;
    EXPECT_EQ(nullptr, Request("Row")->GetKeyParam());
}

TEST_F(ParameterElements, SelectTheCaseOfAMultiplexerByItsKey)
{
    OdxParameterElement* mux = Response("Sel");
    std::int32_t keyType = 0;
    EXPECT_EQ(2u, mux->GetKeyCount());
    // Each case is listed by its lower limit only. The second case covers 2 to 4 but gives the
    // single key "2", and the default case is not counted.
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), KeysOf(mux, &keyType));
    EXPECT_EQ(11, keyType);

    // Keys 2, 3 and 4 fall into the same range, and blanks around a key are ignored. A key outside
    // the ranges, one that is not a number and an empty one all lead to the default case with Y.
    struct {
        const char* key;
        std::vector<std::string> names;
    } const cases[] = {
        {"1", {"X"}}, {"2", {"A", "B"}}, {"4", {"A", "B"}}, {" 3 ", {"A", "B"}},
        {"5", {"Y"}},  // the upper limit is OPEN
        {"0", {"Y"}},  {"abc", {"Y"}},  {"", {"Y"}},
    };
    for (const auto& c : cases) {
        // The call takes a writable char pointer, so the literal is copied together with its
        // terminating zero. The + 1 also gives the empty key one byte to point at.
        std::vector<char> key(c.key, c.key + std::strlen(c.key) + 1);
        EXPECT_EQ(c.names, Names(mux->GetParameterListByKey(key.data()))) << "key \"" << c.key << "\"";
    }
    char two[] = "2";
    char four[] = "4";
    // Two keys of one case give the same list object, not merely equal names.
    EXPECT_EQ(mux->GetParameterListByKey(two), mux->GetParameterListByKey(four));
    ValueText key{11, "2"};
    // The key as a record and the key as plain text have to select the same list.
    EXPECT_EQ(mux->GetParameterListByKey(two), mux->GetStructureByKey(&key));
    // Without a key the default case.
    char empty[] = "";
    EXPECT_EQ(mux->GetParameterListByKey(empty), mux->GetParameterList());
    // A null key is not the same as an empty one: it gives null, where the empty text gives the
    // default case.
    EXPECT_EQ(nullptr, mux->GetParameterListByKey(nullptr));
    EXPECT_EQ(nullptr, mux->GetStructureByKey(nullptr));
    EXPECT_EQ(nullptr, Response("Pair")->GetParameterListByKey(two));
}

TEST_F(ParameterElements, ListEnvironmentDataAsItemsOfTheirDataObject)
{
    OdxParameterElement* env = Response("Env");
    OdxParameterElement* always = Item(env->GetParameterList(), "Always");
    OdxParameterElement* specific = Item(env->GetParameterList(), "OnOverheat");
    ASSERT_NE(nullptr, always);
    ASSERT_NE(nullptr, specific);
    // An item of environment data answers type 17, the type of a structure, and its own parameters
    // are its children.
    EXPECT_EQ(17u, always->GetDataType());
    EXPECT_EQ("ED.All", XmlId(always));
    // The items do not say when they apply. A caller reads that from the XML element: ALL-VALUE
    // for the one that applies to all trouble codes, DTC-VALUES for the one bound to certain
    // codes.
    EXPECT_NE(nullptr, always->GetXmlElement()->FirstChildElement("ALL-VALUE"));
    EXPECT_EQ((std::vector<std::string>{"Speed"}), ChildNames(always));
    EXPECT_EQ((std::vector<std::string>{"Volt"}), ChildNames(specific));
    const TiXmlElement* values = specific->GetXmlElement()->FirstChildElement("DTC-VALUES");
    ASSERT_NE(nullptr, values);
    EXPECT_STREQ("4660", values->FirstChildElement("DTC-VALUE")->GetText());

    // An END-OF-PDU-FIELD of environment data repeats one item: that data object.
    OdxParameterElement* item = Item(Response("Rest")->GetParameterList(), "Rest");
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(24u, item->GetDataType());
    EXPECT_EQ("EDD.Env", XmlId(item));
    // Reached through the field or directly through Env, the item is the same element.
    EXPECT_EQ(always, Item(item->GetParameterList(), "Always"));
}

TEST_F(ParameterElements, ServeTableKeysAndTheStructuresTheirRowsSelect)
{
    OdxParameterElement* key = Request("Key");
    OdxParameterElement* row = Request("Row");
    std::int32_t keyType = 0;
    EXPECT_EQ((std::vector<std::string>{"0", "7"}), KeysOf(key, &keyType));
    EXPECT_EQ(11, keyType);
    EXPECT_EQ((std::vector<std::string>{"0", "7"}), KeysOf(row));
    // Compared by pointer, so the reference by ID and the one by short name both have to end at
    // the element that Request("Key") returns.
    EXPECT_EQ(key, row->GetTableKeyParam());
    EXPECT_EQ(key, Request("RowBySnref")->GetTableKeyParam());
    EXPECT_EQ(nullptr, key->GetTableKeyParam());
    // Key and structure lead to the location's table.
    ASSERT_NE(nullptr, row->GetTable());
    EXPECT_EQ("Modes", ShortName(row->GetTable()));
    EXPECT_EQ(key->GetTable(), row->GetTable());
    // The table is the entry of the layer's own table list, so navigating from a parameter and
    // from the layer meets at one object.
    EXPECT_EQ(engine::TableListOf(Project(), Layer("BV_Params"))->GetItemByName("Modes"), key->GetTable());
    EXPECT_EQ(nullptr, Request("SID")->GetTable());

    ValueText off{11, "0"};
    // Row 0 refers to a structure, so the answer is that structure's own parameter list and the
    // row's name does not appear in it.
    EXPECT_EQ((std::vector<std::string>{"X"}), Names(row->GetStructureByKey(&off)));
    ValueText on{11, "7"};
    OdxNamedList* onList = row->GetStructureByKey(&on);
    EXPECT_EQ(onList, row->GetStructureByKey(&on));
    // Row 7 refers to a simple data object, which has no parameters to list. The answer is then a
    // list of one item that carries the name of the row.
    OdxParameterElement* onValue = Item(onList, "RowOn");
    ASSERT_NE(nullptr, onValue);
    EXPECT_EQ(4u, onValue->GetDataType());
    EXPECT_EQ("DOP.Temp", XmlId(onValue));
    ValueText none{11, "8"};
    // A key without a row gives null. There is no default row to fall back on, unlike the default
    // case of a multiplexer.
    EXPECT_EQ(nullptr, row->GetStructureByKey(&none));

    // Here there is one item per row, under the row's name, whatever the row refers to.
    EXPECT_EQ((std::vector<std::string>{"RowOff", "RowOn"}), Names(row->GetTableStructParamList()));
    OdxParameterElement* rowOff = Item(key->GetTableStructParamList(), "RowOff");
    ASSERT_NE(nullptr, rowOff);
    EXPECT_EQ(17u, rowOff->GetDataType());
    EXPECT_EQ("ST.CaseOne", XmlId(rowOff));
    // RowOff stays an item with X as its child, where GetStructureByKey with key 0 went straight
    // to the list that holds X.
    EXPECT_EQ((std::vector<std::string>{"X"}), ChildNames(rowOff));
    // The item for row 7 is the same element in this list and in the list selected by key.
    EXPECT_EQ(onValue, Item(key->GetTableStructParamList(), "RowOn"));
    EXPECT_EQ(nullptr, Request("Level")->GetTableStructParamList());
    EXPECT_EQ(0u, Request("Level")->GetKeyCount());

    // A key that names a row (by ID or short name) is a key of that row's table.
    for (const char* byRow : {"KeyByRow", "KeyByRowName"}) {
        SCOPED_TRACE(byRow);
        EXPECT_EQ((std::vector<std::string>{"0", "7"}), KeysOf(Request(byRow)));
        EXPECT_EQ("DOP.Count", XmlId(Request(byRow)));
    }
    // A key whose row does not exist has no table either, so it answers no keys and type 255. The
    // log line checked below names the row.
    EXPECT_EQ(0u, Request("KeyLost")->GetKeyCount());
    EXPECT_EQ(255u, Request("KeyLost")->GetDataType());
    EXPECT_TRUE(enginetest::Contains(m_store.LogText(), "NoSuchRow"));
}

TEST_F(ParameterElements, ResolveUnitsWithTheirDimensionAndTheLayersUnitGroups)
{
    OdxUnitElement* celsius = Request("Level")->GetUnit();
    ASSERT_NE(nullptr, celsius);
    EXPECT_EQ(celsius, Request("Level")->GetUnit());
    EXPECT_EQ("Celsius", ShortName(celsius));
    EXPECT_EQ("Degrees Celsius", LongName(celsius));
    char text[125];
    celsius->GetDisplayName(text);
    EXPECT_STREQ("degC", text);
    // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place.
    EXPECT_DOUBLE_EQ(1.0, celsius->GetFactor());
    EXPECT_DOUBLE_EQ(-273.15, celsius->GetOffset());
    OdxPhysicalDimensionElement* temperature = celsius->GetPhysicalDimension();
    ASSERT_NE(nullptr, temperature);
    EXPECT_EQ("Temperature", ShortName(temperature));
    // Exponents one to seven in order. For a temperature only the fifth is not zero.
    EXPECT_EQ((std::vector<std::int32_t>{0, 0, 0, 0, 1, 0, 0}),
              (std::vector<std::int32_t>{temperature->GetExponent1(), temperature->GetExponent2(),
                                         temperature->GetExponent3(), temperature->GetExponent4(),
                                         temperature->GetExponent5(), temperature->GetExponent6(),
                                         temperature->GetExponent7()}));
    EXPECT_EQ((std::vector<std::string>{"Temperatures", "Everything"}), Names(celsius->GetUnitGroupList()));
    OdxUnitElement* variantCelsius = Param("AllKindsRequest", "Level", "EV_Params")->GetUnit();
    // The unit is an element per layer because its group list depends on the layer: seen from the
    // variant it also belongs to VariantOnly.
    EXPECT_NE(celsius, variantCelsius);
    EXPECT_EQ((std::vector<std::string>{"Temperatures", "Everything", "VariantOnly"}),
              Names(variantCelsius->GetUnitGroupList()));

    OdxUnitElement* metre = Request("Sys")->GetUnit();
    ASSERT_NE(nullptr, metre);
    EXPECT_DOUBLE_EQ(0.001, metre->GetFactor());
    EXPECT_DOUBLE_EQ(0.0, metre->GetOffset());
    OdxPhysicalDimensionElement* every = metre->GetPhysicalDimension();
    ASSERT_NE(nullptr, every);
    // The seven numbers all differ and two are negative, so swapped getters or a lost sign would
    // show.
    EXPECT_EQ((std::vector<std::int32_t>{1, 2, -1, 3, 4, 5, -6}),
              (std::vector<std::int32_t>{every->GetExponent1(), every->GetExponent2(), every->GetExponent3(),
                                         every->GetExponent4(), every->GetExponent5(), every->GetExponent6(),
                                         every->GetExponent7()}));
    EXPECT_EQ((std::vector<std::string>{"Everything"}), Names(metre->GetUnitGroupList()));

    EXPECT_EQ(nullptr, Response("Pair")->GetUnit());
    EXPECT_EQ(nullptr, Request("SID")->GetUnit());
}

TEST_F(ParameterElements, ListTheUnitGroupsOfALayer)
{
    OdxNamedList* groups = engine::UnitGroupListOf(Project(), Layer("BV_Params"));
    EXPECT_EQ(groups, engine::UnitGroupListOf(Project(), Layer("BV_Params")));
    EXPECT_EQ((std::vector<std::string>{"Temperatures", "Everything"}), Names(groups));
    // The inherited groups come first and the variant's own group is added at the end.
    EXPECT_EQ((std::vector<std::string>{"Temperatures", "Everything", "VariantOnly"}),
              Names(engine::UnitGroupListOf(Project(), Layer("EV_Params"))));
    auto* temperatures = OdxKind<OdxUnitGroupElement>(groups->GetItemByName("Temperatures"));
    ASSERT_NE(nullptr, temperatures);
    char category[125];
    temperatures->GetCategory(category);
    EXPECT_STREQ("COUNTRY", category);
    EXPECT_EQ("Temperature units", LongName(temperatures));
    EXPECT_EQ((std::vector<std::string>{"Celsius", "Kelvin"}), Names(temperatures->GetUnitList()));
    auto* kelvin = OdxKind<OdxUnitElement>(temperatures->GetUnitList()->GetItemByName("Kelvin"));
    ASSERT_NE(nullptr, kelvin);
    // Kelvin has no physical dimension, and that leaves its factor and offset readable as 1 and 0.
    EXPECT_DOUBLE_EQ(1.0, kelvin->GetFactor());
    EXPECT_DOUBLE_EQ(0.0, kelvin->GetOffset());
    EXPECT_EQ(nullptr, kelvin->GetPhysicalDimension());
    // The unit a parameter reaches is the unit its group lists.
    EXPECT_EQ(Request("Level")->GetUnit(), temperatures->GetUnitList()->GetItemByName("Celsius"));

    // The location's list is the same one.
    auto* location = engine::LocationElement::For(Project(), Layer("BV_Params"));
    EXPECT_EQ(groups, location->GetUnitGroupList());
}

TEST_F(ParameterElements, HandOutConstraintsWithTheirScaleConstraints)
{
    OdxConstraintElement* internal = Request("Level")->GetInternalConstraint();
    ASSERT_NE(nullptr, internal);
    EXPECT_EQ(internal, Request("Level")->GetInternalConstraint());
    OdxIntervalElement* range = internal->GetInterval();
    ASSERT_NE(nullptr, range);
    ValueText limit;
    range->GetLowerLimit(&limit);
    EXPECT_STREQ("0", limit.text);
    // Internal limits are coded values and have the coded type 11. The physical limits below have
    // type 4, the data type that Level itself answers.
    EXPECT_EQ(11, limit.type);
    EXPECT_EQ("250", Upper(range));
    EXPECT_EQ(kOdxLimitClosed, range->GetLowerLimitIntervalType());
    EXPECT_EQ(kOdxLimitClosed, range->GetUpperLimitIntervalType());

    OdxIndexedList* scales = internal->GetScaleConstraintList();
    ASSERT_NE(nullptr, scales);
    ASSERT_EQ(3, scales->GetCount());
    // An infinite limit has an empty text, so the interval type has to be read before the text is
    // taken for a number.
    struct {
        std::uint32_t index;
        std::int32_t validity;
        const char* text;
        const char* upper;
        std::int32_t upperType;
    } const cases[] = {
        {1, kOdxValid, "Normal", "200", kOdxLimitOpen},
        {2, kOdxNotValid, "Sensor fault", "", kOdxLimitInfinite},
        {3, kOdxNotAvailable, "NOT-AVAILABLE", "255", kOdxLimitClosed},
    };
    for (const auto& c : cases) {
        // A local copy, because the list takes a pointer to a writable index. Indices count from
        // 1, so with three entries 0 and 4 are outside and give null.
        std::uint32_t index = c.index;
        auto* scale = OdxKind<OdxScaleConstraintElement>(scales->GetItemByIndex(&index));
        ASSERT_NE(nullptr, scale) << c.index;
        EXPECT_EQ(c.validity, scale->GetValidity());
        char text[1000];
        scale->GetValidityText(text);
        EXPECT_STREQ(c.text, text);
        EXPECT_EQ(c.upper, Upper(scale->GetInterval()));
        EXPECT_EQ(c.upperType, scale->GetInterval()->GetUpperLimitIntervalType());
    }
    for (std::uint32_t outside : {0u, 4u}) {
        std::uint32_t index = outside;
        EXPECT_EQ(nullptr, scales->GetItemByIndex(&index)) << outside;
    }
    EXPECT_EQ(nullptr, scales->GetItemByIndex(nullptr));

    OdxConstraintElement* physical = Request("Level")->GetPhysicalConstraint();
    ASSERT_NE(nullptr, physical);
    physical->GetInterval()->GetLowerLimit(&limit);
    EXPECT_STREQ("-40", limit.text);
    EXPECT_EQ(4, limit.type);
    EXPECT_EQ("85", Upper(physical->GetInterval()));
    EXPECT_EQ(kOdxLimitOpen, physical->GetInterval()->GetUpperLimitIntervalType());
    // Without scale constraints the list is null and not empty, so callers have to check it before
    // they ask for a count.
    EXPECT_EQ(nullptr, physical->GetScaleConstraintList());

    // Fixed does have a data object, so a null constraint does not mean that the data object is
    // missing.
    for (const char* none : {"Fixed", "SID", "Key"}) {
        EXPECT_EQ(nullptr, Request(none)->GetInternalConstraint()) << none;
        EXPECT_EQ(nullptr, Request(none)->GetPhysicalConstraint()) << none;
    }
}

TEST_F(ParameterElements, ListTheTextTableOfATexttableDataObject)
{
    OdxIndexedList* table = Request("Mode")->GetTextTableElementList();
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(table, Request("Mode")->GetTextTableElementList());
    ASSERT_EQ(3, table->GetCount());
    // The third row leaves its short name empty to skip that check in the loop, as its name is
    // examined separately below. Its range starts above 1, since the lower limit is open, and has
    // no upper end.
    struct {
        const char* shortName;
        const char* text;
        const char* lower;
        std::int32_t lowerType;
        const char* upper;
        std::int32_t upperType;
    } const cases[] = {
        {"Off", "Off", "0", kOdxLimitClosed, "0", kOdxLimitClosed},
        {"on", "On", "1", kOdxLimitClosed, "1", kOdxLimitClosed},  // no UPPER-LIMIT: upper = lower
        {"", "Anything else", "1", kOdxLimitOpen, "", kOdxLimitInfinite},
    };
    for (std::uint32_t i = 1; i <= 3; ++i) {
        // The list counts from 1 and the array from 0.
        const auto& c = cases[i - 1];
        std::uint32_t index = i;
        auto* element = OdxKind<OdxTextTableElement>(table->GetItemByIndex(&index));
        ASSERT_NE(nullptr, element) << i;
        char text[255];
        element->GetLongName(text);
        // A position of 0 means that the text begins with the expected words. An exact comparison
        // would fail for the third entry, whose text goes on after them.
        EXPECT_EQ(0u, std::string(text).find(c.text)) << text;
        if (*c.shortName) {
            EXPECT_EQ(c.shortName, ShortName(element));
        }
        OdxIntervalElement* interval = element->GetInterval();
        EXPECT_EQ(c.lower, Lower(interval));
        EXPECT_EQ(c.upper, Upper(interval));
        EXPECT_EQ(c.lowerType, interval->GetLowerLimitIntervalType());
        EXPECT_EQ(c.upperType, interval->GetUpperLimitIntervalType());
    }
    // The long text of the third: whole in 254 bytes, cut to 124 as a short name.
    std::uint32_t third = 3;
    OdxElement* element = table->GetItemByIndex(&third);
    char text[255];
    element->GetLongName(text);
    EXPECT_TRUE(enginetest::Contains(text, "the end"));
    EXPECT_EQ(124u, ShortName(element).size());

    // A data object without a text table and a coded constant both give null, not an empty list.
    EXPECT_EQ(nullptr, Request("Level")->GetTextTableElementList());
    EXPECT_EQ(nullptr, Request("SID")->GetTextTableElementList());
}

TEST_F(ParameterElements, AnswerThePassThroughsHarmlessly)
{
    OdxParameterElement* parameter = Request("Level");
    EXPECT_EQ(0, parameter->PassThroughA());
    EXPECT_EQ(0, parameter->PassThroughB());
    EXPECT_EQ(0, parameter->PassThroughC());
    // The buffer starts with a text so that the empty result shows PassThroughD writing the
    // terminator.
    char text[4] = "abc";
    EXPECT_EQ(0, parameter->PassThroughD(text));
    EXPECT_STREQ("", text);
    EXPECT_EQ(0, parameter->PassThroughD(nullptr));
    EXPECT_EQ(0, parameter->PassThroughE());
    // No result to check: these calls pass if they return without touching the null pointer.
    parameter->GetDefaultValue(nullptr);
    parameter->GetKeys(nullptr);
    parameter->GetSystemParameterName(nullptr);
}

TEST_F(ParameterElements, AreWhatTheRequestAndResponseParametersOfALocationHandOut)
{
    // The variant is chosen because Flip has 16 bits there and 8 in the base variant, so a path
    // that lost the layer on the way would be noticed.
    auto* location = engine::LocationElement::For(Project(), Layer("EV_Params"));
    OdxNamedList* primitives = location->GetDiagComPrimitiveList();
    ASSERT_NE(nullptr, primitives);
    auto* primitive = OdxKind<OdxDiagComPrimitiveElement>(primitives->GetItemByName("AllKinds"));
    ASSERT_NE(nullptr, primitive);
    OdxRequestElement* request = primitive->GetRequest();
    ASSERT_NE(nullptr, request);
    auto* flip = OdxKind<OdxRequestParameterElement>(request->GetRequestParameterList()->GetItemByName("Flip"));
    ASSERT_NE(nullptr, flip);
    // Going from location to primitive, request and request parameter has to end at the same
    // element that ParameterOf gives for the node and layer.
    EXPECT_EQ(Param("AllKindsRequest", "Flip", "EV_Params"), flip->GetParameter());
    EXPECT_EQ(16, flip->GetParameter()->GetBitLength());
}

// Defects in the data: each is logged, answered as absent or unbounded, and never stops the rest.
TEST(DamagedParameters, AreAnsweredAsAbsentWithALogLine)
{
    // Each PARAM has defects of its own, so that a wrong answer can be traced to one cause. They
    // share one request, which also shows that one bad entry does not hide its neighbours.
    const std::string params = R"(
        <PARAM><SHORT-NAME>Untyped</SHORT-NAME><BYTE-POSITION>x1</BYTE-POSITION></PARAM>
        <PARAM xsi:type="RESERVED"><SHORT-NAME>Negative</SHORT-NAME><BIT-LENGTH>-8</BIT-LENGTH></PARAM>
        <PARAM xsi:type="RESERVED"><SHORT-NAME>Huge</SHORT-NAME><BIT-LENGTH>2000000000</BIT-LENGTH></PARAM>
        <PARAM xsi:type="CODED-CONST"><SHORT-NAME>Junk</SHORT-NAME><CODED-VALUE>12abc</CODED-VALUE>
          <DIAG-CODED-TYPE xsi:type="STANDARD-LENGTH-TYPE" BASE-DATA-TYPE="A_UINT32">
            <BIT-LENGTH>8</BIT-LENGTH></DIAG-CODED-TYPE></PARAM>
        <PARAM xsi:type="CODED-CONST"><SHORT-NAME>Overflow</SHORT-NAME><CODED-VALUE>99999999999999999999</CODED-VALUE>
          <DIAG-CODED-TYPE xsi:type="STANDARD-LENGTH-TYPE" BASE-DATA-TYPE="A_UINT32">
            <BIT-LENGTH>8</BIT-LENGTH></DIAG-CODED-TYPE></PARAM>
        <PARAM xsi:type="VALUE"><SHORT-NAME>Backwards</SHORT-NAME><BYTE-POSITION>-4</BYTE-POSITION>
          <BIT-POSITION>-2</BIT-POSITION><DOP-REF ID-REF="ST.Loop"/></PARAM>
        <PARAM xsi:type="VALUE"><SHORT-NAME>Loop</SHORT-NAME><DOP-REF ID-REF="ST.Loop"/></PARAM>
        <PARAM xsi:type="TABLE-STRUCT"><SHORT-NAME>NoKey</SHORT-NAME><TABLE-KEY-SNREF SHORT-NAME="Nothing"/></PARAM>
        <PARAM xsi:type="VALUE"><SHORT-NAME>Nowhere</SHORT-NAME></PARAM>)";
    const std::string layer = R"(
      <BASE-VARIANTS><BASE-VARIANT ID="BV.Damaged"><SHORT-NAME>BV_Damaged</SHORT-NAME>
        <DIAG-DATA-DICTIONARY-SPEC><STRUCTURES>
          <STRUCTURE ID="ST.Loop"><SHORT-NAME>Loop</SHORT-NAME><PARAMS>
            <PARAM xsi:type="VALUE"><SHORT-NAME>Again</SHORT-NAME><BYTE-POSITION>0</BYTE-POSITION>
              <DOP-REF ID-REF="ST.Loop"/></PARAM>
          </PARAMS></STRUCTURE>
        </STRUCTURES></DIAG-DATA-DICTIONARY-SPEC>
        <REQUESTS><REQUEST ID="RQ.Damaged"><SHORT-NAME>Damaged</SHORT-NAME><PARAMS>)" +
                              params + R"(</PARAMS></REQUEST></REQUESTS>
      </BASE-VARIANT></BASE-VARIANTS>)";
    ProjectStore store;
    store.AddFile("Damaged", ".odx-d", enginetest::Container("Damaged", layer));
    Service service;
    ASSERT_EQ(0, service->OpenProject("Damaged"));
    std::map<std::string, OdxParameterElement*> byName = RequestParamsOf(service, "BV_Damaged");
    // Fatal, because operator[] below would add a null entry for a missing name and the test would
    // dereference it.
    ASSERT_EQ(9u, byName.size());

    OdxParameterElement* untyped = byName["Untyped"];
    // Without an xsi:type the parameter is treated as 0x7001, the type of a VALUE. The position
    // "x1" is refused as a whole and becomes -1, not 1.
    EXPECT_EQ(0x7001u, untyped->GetParameterType());
    EXPECT_EQ(-1, untyped->GetBytePosition());
    EXPECT_EQ(255u, untyped->GetDataType());
    // A negative length is answered as not fixed, and so no bit text is built from it.
    EXPECT_EQ(-1, byName["Negative"]->GetBitLength());
    EXPECT_EQ("", CodedDefault(byName["Negative"]));
    // A bit text of 2000000000 zeros cannot fit the record, so it is cut to 259 characters.
    EXPECT_EQ(std::string(259, '0'), CodedDefault(byName["Huge"]));
    // "12abc" is not read as 12: trailing characters make the whole number invalid, and both
    // default texts stay empty.
    EXPECT_EQ("", Default(byName["Junk"]));
    EXPECT_EQ("", CodedDefault(byName["Junk"]));
    // The number is larger than the greatest 64-bit value, 18446744073709551615, and gives an
    // empty text in place of a clamped or wrapped one.
    EXPECT_EQ("", Default(byName["Overflow"]));

    // A structure that contains itself: lengths are not fixed, children come one level a call.
    OdxParameterElement* loop = byName["Loop"];
    EXPECT_EQ(-1, loop->GetBitLength());
    OdxParameterElement* again = Item(loop->GetParameterList(), "Again");
    ASSERT_NE(nullptr, again);
    // The child of Again is Again itself, by pointer. Descending makes no new elements, but a
    // caller that walks the tree has to limit the depth on its own.
    EXPECT_EQ(again, Item(again->GetParameterList(), "Again"));

    // The short name "Nothing" finds no key parameter, and everything that depends on the key is
    // absent too: its text, its table and the keys.
    EXPECT_EQ(nullptr, byName["NoKey"]->GetTableKeyParam());
    EXPECT_EQ("", byName["NoKey"]->GetLookupText());
    EXPECT_EQ(0u, byName["NoKey"]->GetKeyCount());
    EXPECT_EQ(255u, byName["Nowhere"]->GetDataType());
    // The negative positions -4 and -2 are not passed on. They become the values used when none is
    // given: -1 for the byte and 0 for the bit.
    EXPECT_EQ(-1, byName["Backwards"]->GetBytePosition());
    EXPECT_EQ(0, byName["Backwards"]->GetBitPosition());

    const std::string log = store.LogText();
    // The fragments name the defect or the item at fault, so rewording the log messages means
    // changing them here as well.
    for (const char* defect : {"unknown type", "BYTE-POSITION \"x1\"", "Nothing", "\"Nowhere\" at line"})
        EXPECT_TRUE(enginetest::Contains(log, defect));
}

}  // namespace

// Uses its own small project, with one field whose items and end marker both refer to the same
// 16-bit data object.
TEST(ParameterElementsOldSpelling, FollowTheEndMarkerOfAnOdx20Field)
{
    // ODX 2.0 names the end-marker DOP of a DYNAMIC-ENDMARKER-FIELD DATA-OBJECT-PROP-REF.
    const std::string layer = R"(
      <BASE-VARIANTS><BASE-VARIANT ID="BV.Old"><SHORT-NAME>BV_Old</SHORT-NAME>
        <DIAG-DATA-DICTIONARY-SPEC>
          <DATA-OBJECT-PROPS>
            <DATA-OBJECT-PROP ID="DOP.Marker"><SHORT-NAME>Marker</SHORT-NAME>
              <COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD>
              <DIAG-CODED-TYPE xsi:type="STANDARD-LENGTH-TYPE" BASE-DATA-TYPE="A_UINT32">
                <BIT-LENGTH>16</BIT-LENGTH></DIAG-CODED-TYPE>
              <PHYSICAL-TYPE BASE-DATA-TYPE="A_UINT32"/></DATA-OBJECT-PROP>
          </DATA-OBJECT-PROPS>
          <STRUCTURES><STRUCTURE ID="ST.Item"><SHORT-NAME>Item</SHORT-NAME><PARAMS>
            <PARAM xsi:type="VALUE"><SHORT-NAME>Value</SHORT-NAME><BYTE-POSITION>0</BYTE-POSITION>
              <DOP-REF ID-REF="DOP.Marker"/></PARAM></PARAMS></STRUCTURE></STRUCTURES>
          <DYNAMIC-ENDMARKER-FIELDS><DYNAMIC-ENDMARKER-FIELD ID="DEF.Old"><SHORT-NAME>Old</SHORT-NAME>
            <BASIC-STRUCTURE-REF ID-REF="ST.Item"/>
            <DATA-OBJECT-PROP-REF ID-REF="DOP.Marker"><TERMINATION-VALUE>65535</TERMINATION-VALUE>
            </DATA-OBJECT-PROP-REF></DYNAMIC-ENDMARKER-FIELD></DYNAMIC-ENDMARKER-FIELDS>
        </DIAG-DATA-DICTIONARY-SPEC>
        <REQUESTS><REQUEST ID="RQ.Old"><SHORT-NAME>Old</SHORT-NAME><PARAMS>
          <PARAM xsi:type="VALUE"><SHORT-NAME>Items</SHORT-NAME><BYTE-POSITION>1</BYTE-POSITION>
            <DOP-REF ID-REF="DEF.Old"/></PARAM>
        </PARAMS></REQUEST></REQUESTS>
      </BASE-VARIANT></BASE-VARIANTS>)";
    ProjectStore store;
    store.AddFile("Old", ".odx-d", enginetest::Container("Old", layer));
    Service service;
    ASSERT_EQ(0, service->OpenProject("Old"));
    std::map<std::string, OdxParameterElement*> byName = RequestParamsOf(service, "BV_Old");
    // Checked with count before operator[] is used, since that would insert a null entry for a
    // missing name.
    ASSERT_EQ(1u, byName.count("Items"));
    OdxParameterElement* items = byName["Items"];

    OdxParameterElement* marker = items->GetKeyParam();
    ASSERT_NE(nullptr, marker);
    EXPECT_EQ(marker, items->GetKeyParam());
    // The name is that of the field, Old, and not that of the parameter, Items. In the fixture
    // both are called Until, so only this case tells them apart.
    EXPECT_EQ("Old", ShortName(marker));
    EXPECT_EQ("DOP.Marker", XmlId(marker));
    EXPECT_EQ(16, marker->GetBitLength());
    // The termination value is not part of the key parameter. A caller reads it from the field's
    // XML element, under the older tag name: 65535, the largest value the marker's 16 bits can
    // hold.
    const TiXmlElement* reference = items->GetXmlElement()->FirstChildElement("DATA-OBJECT-PROP-REF");
    ASSERT_NE(nullptr, reference);
    EXPECT_STREQ("65535", reference->FirstChildElement("TERMINATION-VALUE")->GetText());
}
