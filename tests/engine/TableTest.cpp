// Tables of a location: rows with their keys, each row as a parameter of its structure or data
// object, the primitives of the table's connectors, and a row's states and transitions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "engine/DiagComPrimitiveElement.h"
#include "engine/ParameterElement.h"
#include "tests/engine/CollectionsTestSupport.h"
#include "tests/engine/XmlTreeDiff.h"

using enginetest::CollectionsProject;
using enginetest::Contains;
using enginetest::Item;
using enginetest::LongName;
using enginetest::Names;
using enginetest::ShortName;

namespace {

// Checks table elements through the interface the engine hands to its callers, comparing names,
// keys, types and list keys with the data of an opened project. The Tables fixture looks tables,
// rows and primitives up by name in a layer, and the tests follow them on to parameters,
// primitives and states. Many checks compare pointers: two ways to the same element must end at
// one object. RowNames turns the buffers a row list fills into vectors, so that names and keys can
// be compared by position. Rows with odd data get a project of their own, written inline.
std::vector<std::string> RowNames(OdxTableRowList* rows, bool keys)
{
    // A table without rows has a null row list, which reads here as no names.
    if (!rows)
        return {};
    // GetKeys and GetNames receive only a pointer and no length, so the buffer must have
    // GetCount() slots before either is called.
    std::vector<EngineNameSlot> slots(rows->GetCount());
    if (keys)
        rows->GetKeys(slots.data());
    else
        rows->GetNames(slots.data());
    return std::vector<std::string>(slots.begin(), slots.end());
}

// Lookups by name for the tests below. The helpers return plain pointers to elements the engine
// hands out; the tests compare them and never free them.
class Tables : public CollectionsProject {
protected:
    // Goes through the table list of the layer, so one table name can be asked for in the base
    // variant and in a variant. The layer matters where the table's references are resolved in the
    // scope of the layer it was asked from.
    OdxTableElement* Table(const std::string& name, const std::string& layer = "BV_Engine")
    {
        return Item<OdxTableElement>(engine::TableListOf(Project(), Layer(layer)), name);
    }
    // Looks only in TB_Variants of the base variant. The list returns general elements, which
    // OdxKind narrows to a row; without a row list the result is null, which callers can assert
    // on.
    OdxTableRowElement* Row(const std::string& name)
    {
        OdxTableRowList* rows = Table("TB_Variants")->GetTableRowList();
        return rows ? OdxKind<OdxTableRowElement>(rows->GetItemByName(name)) : nullptr;
    }
    // Finds the XML element of the service in the layer first, then asks for the element object
    // that belongs to it. That object is the yardstick for what a table returns. The name must
    // exist in the layer, because the result of Find is dereferenced at once.
    OdxDiagComPrimitiveElement* Primitive(const std::string& name, const std::string& layer = "BV_Engine")
    {
        return engine::DiagComPrimitiveElement::For(Project(), Layer(layer),
                                                    Layer(layer).Find(engine::LayerItemKind::DiagComm, name)->element);
    }
};

TEST_F(Tables, ListTheirRowsWithKeysAligned)
{
    OdxNamedList* tables = engine::TableListOf(Project(), Layer("BV_Engine"));
    EXPECT_EQ((std::vector<std::string>{"TB_Variants", "TB_Empty"}), Names(tables));
    EXPECT_EQ(tables, engine::TableListOf(Project(), Layer("BV_Engine")));
    // Looking the table up by its XML element must end at the same object as looking it up by name
    // in the list.
    EXPECT_EQ(Table("TB_Variants"),
              engine::TableOf(Project(), Layer("BV_Engine"),
                              Layer("BV_Engine").Find(engine::LayerItemKind::Table, "TB_Variants")->element));
    EXPECT_EQ(nullptr, engine::TableOf(Project(), Layer("BV_Engine"), nullptr));
    EXPECT_EQ("variants", LongName(Table("TB_Variants")));

    OdxTableRowList* rows = Table("TB_Variants")->GetTableRowList();
    ASSERT_NE(nullptr, rows);
    EXPECT_EQ(rows, Table("TB_Variants")->GetTableRowList());
    // R_One and R_Again both have the key 1 and both stay: only names must be unique in the list,
    // keys may repeat. Position i of the names and position i of the keys belong to the same row.
    EXPECT_EQ((std::vector<std::string>{"R_One", "R_Two", "R_Again", "R_Lost"}), RowNames(rows, false));
    EXPECT_EQ((std::vector<std::string>{"1", "2", "1", "9"}), RowNames(rows, true));
    EXPECT_EQ(nullptr, rows->GetItemByName("R_Three"));
    EXPECT_EQ("first row", LongName(rows->GetItemByName("R_One")));
    // No rows means a null list, not an empty one, while the key count can still be asked and is
    // 0.
    EXPECT_EQ(nullptr, Table("TB_Empty")->GetTableRowList());
    EXPECT_EQ(0u, Table("TB_Empty")->GetKeyCount());
    EXPECT_EQ(0, Table("TB_Empty")->GetTableInfo());
}

TEST_F(Tables, HandOutTheirKeysUpToTheCount)
{
    OdxTableElement* table = Table("TB_Variants");
    ASSERT_EQ(4u, table->GetKeyCount());
    std::vector<ValueText> entries(table->GetKeyCount());
    // The count starts at -1, so the 4 expected below can only have been written by GetKeys. The
    // entries must already have room for GetKeyCount() texts.
    ValueTextArray keys{-1, entries.data()};
    table->GetKeys(&keys);
    ASSERT_EQ(4, keys.count);
    const char* const texts[] = {"1", "2", "1", "9"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(texts[i], entries[i].text) << i;
        EXPECT_EQ(11, entries[i].type) << i;  // the KEY-DOP's A_UINT32
    }
    // Without an array to fill, GetKeys sets the count to 0 instead of the 4 keys there are,
    // replacing the 7 put in here. A null argument is accepted as well.
    ValueTextArray none{7, nullptr};
    table->GetKeys(&none);
    EXPECT_EQ(0, none.count);
    table->GetKeys(nullptr);

    ValueText key{};
    // With every byte set to 'x', the text "2" compares equal only if GetKey writes the
    // terminating NUL too.
    std::memset(key.text, 'x', sizeof key.text);
    Row("R_Two")->GetKey(&key);
    EXPECT_EQ(11, key.type);
    EXPECT_STREQ("2", key.text);
    Row("R_Two")->GetKey(nullptr);
}

TEST_F(Tables, RowsAnswerForTheirStructureOrDataObject)
{
    // The structure row: complex, its PARAMs as the location's parameter elements.
    OdxTableRowElement* one = Row("R_One");
    ASSERT_NE(nullptr, one);
    EXPECT_TRUE(one->IsComplex());
    EXPECT_EQ(17u, one->GetDataType());
    EXPECT_EQ(0x7001u, one->GetParameterType());
    EXPECT_EQ(16, one->GetBitLength());
    EXPECT_EQ(0, one->GetBitPosition());
    EXPECT_EQ(-1, one->GetBytePosition());
    OdxNamedList* parameters = one->GetParameterList();
    EXPECT_EQ((std::vector<std::string>{"First", "Second"}), Names(parameters));
    EXPECT_EQ(parameters, one->GetParameterList());
    const engine::XmlNode* structure = Node("EC.ST.Pair");
    // The data object is handed out as one TinyXML copy.
    const TiXmlElement* xml = one->GetXmlElement();
    ASSERT_NE(nullptr, xml);
    EXPECT_EQ("", enginetest::XmlTreeDifference(*structure, *xml));
    EXPECT_EQ(xml, one->GetXmlElement());
    // params[1] is the second PARAM of the structure. The element made for that node must be the
    // very object the row's list holds under the name Second.
    const std::vector<const engine::XmlNode*> params = engine::ElementsAt(structure, "PARAMS/PARAM");
    EXPECT_EQ(engine::ParameterOf(Project(), Layer("BV_Engine"), params[1]), parameters->GetItemByName("Second"));

    // What a row that is not complex answers. R_Lost shows the values for a reference that leads
    // nowhere: type 255, and -1 for bit length and decimals, while the radix is still 10.
    struct Case {
        const char* row;
        std::uint32_t dataType;
        std::int32_t bitLength;
        std::int32_t decimals;
        std::int32_t radix;
    };
    const Case cases[] = {
        {"R_Two", 5, 32, 2, 10},      // DOP_Temp: A_FLOAT64, PRECISION 2
        {"R_Again", 11, 8, -1, 16},   // DOP_Byte: A_UINT32, DISPLAY-RADIX HEX
        {"R_Lost", 255, -1, -1, 10},  // its STRUCTURE-REF dangles
    };
    // R_Lost goes through the same checks as the rows with a data object. It refers to a
    // structure, but as that cannot be found the row is not complex and has no parameter list.
    for (const Case& c : cases) {
        OdxTableRowElement* row = Row(c.row);
        ASSERT_NE(nullptr, row) << c.row;
        EXPECT_FALSE(row->IsComplex()) << c.row;
        EXPECT_EQ(c.dataType, row->GetDataType()) << c.row;
        EXPECT_EQ(c.bitLength, row->GetBitLength()) << c.row;
        EXPECT_EQ(c.decimals, row->GetDecimalPlaces()) << c.row;
        EXPECT_EQ(c.radix, row->GetRadix()) << c.row;
        EXPECT_EQ(nullptr, row->GetParameterList()) << c.row;
        EXPECT_EQ(0u, row->GetKeyCount());
        // A row's value has no default.
        ValueText coded{};
        // The fill makes sure that the empty text is written by the call and was not there before.
        std::memset(coded.text, 'x', sizeof coded.text);
        row->GetCodedDefaultValue(&coded);
        EXPECT_STREQ("", coded.text);
    }
    ASSERT_NE(nullptr, Row("R_Two")->GetXmlElement());
    EXPECT_EQ("", enginetest::XmlTreeDifference(*Node("EC.DOP.Temp"), *Row("R_Two")->GetXmlElement()));
    // A dangling reference gives a null XML element and no exception; the log entry with the ID is
    // where it shows.
    EXPECT_EQ(nullptr, Row("R_Lost")->GetXmlElement());
    EXPECT_TRUE(Contains(store.LogText(), "ID-REF=\"EC.ST.Gone\""));

    char text[125];
    std::memset(text, 'x', sizeof text);
    // The call gets the buffer without its size. It returns 0 and must leave an empty text, which
    // the 'x' fill would otherwise hide.
    EXPECT_EQ(0, Row("R_Two")->PassThroughD(text));
    EXPECT_STREQ("", text);
}

TEST_F(Tables, FindConnectedPrimitivesBySemantic)
{
    OdxTableElement* table = Table("TB_Variants");
    // The first connector of a semantic counts; its primitive is the location's.
    EXPECT_EQ(Primitive("ReadIdent"), table->GetDiagComPrimitiveByConnectorSemantic("READ"));
    EXPECT_EQ(Primitive("WriteIdent"), table->GetDiagComPrimitiveByConnectorSemantic("WRITE"));
    EXPECT_EQ(nullptr, table->GetDiagComPrimitiveByConnectorSemantic("LOST"));
    // Semantics are compared with their case, so "read" does not find the READ connector.
    EXPECT_EQ(nullptr, table->GetDiagComPrimitiveByConnectorSemantic("read"));
    EXPECT_TRUE(Contains(store.LogText(), "SHORT-NAME=\"NoSuchService\""));

    // The key texts are compared only with each other and with the empty text. READ and WRITE lead
    // to different primitives and need different keys; a semantic that leads to no primitive gets
    // an empty key.
    const std::string read = table->GetDiagComPrimitiveKey("READ");
    EXPECT_FALSE(read.empty());
    EXPECT_NE(read, table->GetDiagComPrimitiveKey("WRITE"));
    EXPECT_EQ("", table->GetDiagComPrimitiveKey("LOST"));
    EXPECT_EQ("", table->GetDiagComPrimitiveKey(""));

    OdxNamedList* primitives = table->GetDiagComPrimitiveList();
    // Reset is listed beside the two primitives found by semantic above, and NoSuchService leaves
    // no gap or null entry.
    EXPECT_EQ((std::vector<std::string>{"ReadIdent", "WriteIdent", "Reset"}), Names(primitives));
    EXPECT_EQ(primitives, table->GetDiagComPrimitiveList());
    EXPECT_EQ(Primitive("Reset"), primitives->GetItemByName("Reset"));
    EXPECT_FALSE(table->GetDiagComPrimitiveListKey().empty());
    // A table without primitives must not share its list key with a table that has three.
    EXPECT_NE(table->GetDiagComPrimitiveListKey(), Table("TB_Empty")->GetDiagComPrimitiveListKey());
    EXPECT_EQ(nullptr, Table("TB_Empty")->GetDiagComPrimitiveList());

    // In the variant the SNREF resolves in the variant's scope.
    EXPECT_EQ(Primitive("ReadIdent", "EV_Engine"),
              Table("TB_Variants", "EV_Engine")->GetDiagComPrimitiveByConnectorSemantic("READ"));
}

TEST_F(Tables, RowsAnswerTheirStatesAndTransitionsBySemantic)
{
    OdxTableRowElement* one = Row("R_One");
    const engine::DiagLayer& layer = Layer("BV_Engine");
    EXPECT_EQ((std::vector<std::string>{"ToExtended"}), Names(one->GetEcuStateTransitionList("SESSION")));
    EXPECT_EQ((std::vector<std::string>{"Locked"}), Names(one->GetPreConditionStateList("SECURITY")));
    // Nothing of the semantic gives null rather than an empty list. The row does have a SECURITY
    // pre-condition, so each kind of list is filtered on its own.
    EXPECT_EQ(nullptr, one->GetEcuStateTransitionList("SECURITY"));
    EXPECT_EQ(nullptr, Row("R_Two")->GetPreConditionStateList("SESSION"));

    // The row's keys are the primitives' keys for equal lists; empty when there is no list.
    char transitions[1000];
    // The key calls below receive bare buffers without a size, so each array must be large enough
    // for the longest key of its kind.
    char preConditions[10000];
    one->GetEcuStateTransitionListKey("SESSION", transitions);
    one->GetPreConditionStateListKey("SESSION", preConditions);
    // The service ReadIdent has the same SESSION lists as the row, so the keys made from its node
    // are what the row must write.
    const engine::XmlNode* read = Node("EC.DS.ReadIdent");
    EXPECT_EQ(engine::EcuStateTransitionListKeyOf(Project(), layer, read, "SESSION"), transitions);
    EXPECT_EQ(engine::PreConditionStateListKeyOf(Project(), layer, read, "SESSION"), preConditions);
    // The buffer still holds the SESSION key, so the empty text shows that the call overwrote it.
    one->GetEcuStateTransitionListKey("SECURITY", transitions);
    EXPECT_STREQ("", transitions);
    Row("R_Two")->GetPreConditionStateListKey("SESSION", preConditions);
    EXPECT_STREQ("", preConditions);
    // The same state elements as the primitive's.
    EXPECT_EQ(engine::PreConditionStateListOf(Project(), layer, read, "SESSION")->GetItemByName("Default"),
              one->GetPreConditionStateList("SESSION")->GetItemByName("Default"));
}

// A key that fits is returned unchanged, and a longer one is brought to exactly the limit without
// making different keys equal. Both long keys have 11 + 2000 + 1 = 2012 characters and differ only
// in the last, so cutting them off at 999 would make them the same.
TEST(BoundedKeys, KeepDistinctKeysDistinctWithinTheLimit)
{
    const std::string shortKey = "ECU-STATES:A,B";
    // The limit equals the length of 14 characters, the edge at which nothing may be changed yet.
    EXPECT_EQ(shortKey, engine::BoundedKey(shortKey, shortKey.size()));
    const std::string first = "ECU-STATES:" + std::string(2000, 'a') + "1";
    const std::string second = "ECU-STATES:" + std::string(2000, 'a') + "2";
    for (std::size_t limit : {999u, 40u, 3u}) {
        const std::string a = engine::BoundedKey(first, limit);
        const std::string b = engine::BoundedKey(second, limit);
        EXPECT_EQ(limit, a.size());
        EXPECT_EQ(limit, b.size());
        // Three characters leave no room for the 11 characters of the prefix, so at that limit
        // only the length is checked. At 40 and 999 the shortened key must still begin as the long
        // one does.
        if (limit > 20) {
            EXPECT_NE(a, b) << limit;
            EXPECT_EQ(0u, a.find("ECU-STATES:")) << limit;
        }
    }
}

}  // namespace

// Rows that share a name, lack a key or name nothing: the first of a name counts, keys stay
// aligned with names, and a row without data answers as a parameter without data.
TEST(TableRows, OddRowsStayAlignedAndHarmless)
{
    enginetest::ProjectStore store;
    // Five entries for two rows: R2 repeats the name Row, the first reference leads back to R1,
    // and the second leads nowhere.
    store.AddFile("Odd", ".odx-d", enginetest::Container("DLC_Odd", R"(
<BASE-VARIANTS><BASE-VARIANT ID="BV"><SHORT-NAME>BV</SHORT-NAME>
<DIAG-DATA-DICTIONARY-SPEC><TABLES><TABLE ID="TB"><SHORT-NAME>TB</SHORT-NAME>
  <TABLE-ROW ID="R1"><SHORT-NAME>Row</SHORT-NAME><KEY>7</KEY></TABLE-ROW>
  <TABLE-ROW ID="R2"><SHORT-NAME>Row</SHORT-NAME><KEY>8</KEY></TABLE-ROW>
  <TABLE-ROW ID="R3"><SHORT-NAME>NoKey</SHORT-NAME></TABLE-ROW>
  <TABLE-ROW-REF ID-REF="R1"/>
  <TABLE-ROW-REF ID-REF="Missing"/>
</TABLE></TABLES></DIAG-DATA-DICTIONARY-SPEC>
</BASE-VARIANT></BASE-VARIANTS>)"));
    enginetest::Service service;
    ASSERT_EQ(0, service->OpenProject("Odd"));
    engine::LoadedProject& project = *service.Engine().Project();
    const engine::DiagLayer& layer = *service.Database().FindLayer("BV");
    auto* table = Item<OdxTableElement>(engine::TableListOf(project, layer), "TB");
    ASSERT_NE(nullptr, table);
    OdxTableRowList* rows = table->GetTableRowList();
    EXPECT_EQ((std::vector<std::string>{"Row", "NoKey"}), RowNames(rows, false));
    // NoKey keeps its place with an empty key; leaving it out would shift later keys against their
    // names. The key 8 goes together with its row R2.
    EXPECT_EQ((std::vector<std::string>{"7", ""}), RowNames(rows, true));
    // Counts the rows that were kept, with or without a key, so an array of this size matches the
    // list of names.
    EXPECT_EQ(2u, table->GetKeyCount());

    auto* row = OdxKind<OdxTableRowElement>(rows->GetItemByName("NoKey"));
    ValueText key{};
    std::memset(key.text, 'x', sizeof key.text);
    row->GetKey(&key);
    EXPECT_STREQ("", key.text);
    EXPECT_EQ(1, key.type);  // no KEY-DOP: A_ASCIISTRING
    // The same answers as for R_Lost, whose reference dangles: a row that names nothing and a row
    // whose target is missing look alike to the caller.
    EXPECT_EQ(255u, row->GetDataType());
    EXPECT_EQ(-1, row->GetBitLength());
    EXPECT_FALSE(row->IsComplex());
    EXPECT_EQ(nullptr, row->GetParameterList());
    EXPECT_EQ(nullptr, row->GetXmlElement());
    // This row has no keys to list, so the 5 put in must come back as 0.
    ValueTextArray keys{5, nullptr};
    row->GetKeys(&keys);
    EXPECT_EQ(0, keys.count);
    EXPECT_TRUE(Contains(store.LogText(), "TABLE-ROW NoKey names neither a structure nor a data object"));
    EXPECT_TRUE(Contains(store.LogText(), "ID-REF=\"Missing\""));
}
