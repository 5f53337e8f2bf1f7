// Requests end to end over our request fixture (tests/data/request-coding.odx-d), walked through
// the public interface: values set and the PDU read, length keys and table keys handing values
// on, the repeated field, refusals, the PDU while a parameter is in error, PDUs handed in, and
// what a removed primitive leaves behind in the data mediator.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/ParamValueTable.h"
#include "interface/MCDException.h"
#include "runtime/Request.h"
#include "runtime/RequestFixture.h"
#include "support/ErrorExpect.h"

using namespace requesttest;

namespace {

// The tests take requests from the link the fixture opened, change them by setting values at paths
// or by handing in a hex text, and compare the PDU, the flattened parameters or the raised error
// with literals. The expected hex is tied to the service layouts in the data file, so a change
// there must be followed here. Throughout, "<255:>" stands for a request that has no PDU to give.
// Some tests also look behind the interface, at the mediator's value table filed under the
// request's key text and at the log. The two strings here are the kind and location expected of
// refused values.
const std::string kPz = "ParameterizationException";
// Checked and unchecked setting raise with this same location, so it cannot tell which of the two
// was called.
const std::string kSetValueSite = "MCDRequestParameter::SetValue";

// Keeps the inherited SetUp, so its tests start with the "Requests" project and the link
// "LL_Requester" open.
struct RequestTest : RequestFixture {
    std::size_t RecordsOf(asam::IMCDRequest* request)
    {
        // The table is found by the request's own key text, which only the implementation class
        // offers, hence the cast. No table and an empty table both count as 0.
        const ParamValueTable* table =
            Mediator()->FindValueTable(static_cast<CMCDRequest*>(request)->KeyText());
        return table ? table->GetCount() : 0;
    }
};

using Values = std::vector<std::pair<std::string, std::string>>;

}  // namespace

TEST_F(RequestTest, CollectionNamesIndicesAndErrors)
{
    asam::IMCDRequest* request = RequestOf("Simple");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetObjectType(), 3210u);
    asam::IMCDRequestParameters* parameters = request->GetRequestParameters();
    ASSERT_NE(parameters, nullptr);
    // Asking again must give the same collection, since callers hold on to parameter pointers
    // between calls.
    EXPECT_EQ(parameters, request->GetRequestParameters());
    EXPECT_EQ(parameters->GetObjectType(), 1195u);
    ASSERT_EQ(parameters->GetCount(), 3u);
    NameSlot names[3];
    parameters->GetNames(names);
    EXPECT_EQ(std::string(names[0]) + "," + names[1] + "," + names[2], "SID,Id,Level");
    // Indices count from 1 while the names array counts from 0: "Id" is item 2 but names[1].
    EXPECT_EQ(parameters->GetItemByIndex(2), parameters->GetItemByName("Id"));
    EXPECT_EQ(parameters->GetItemByIndex(2)->GetObjectType(), 1194u);
    // 0 and 4 are the nearest indices on either side of the valid range 1 to 3.
    EXPECT_MCD_ERROR(parameters->GetItemByIndex(0), asam::mcd::eRT_INDEX_OUT_OF_RANGE, kPz,
                     "MCDRequestParameters::GetItemByIndex");
    EXPECT_MCD_ERROR(parameters->GetItemByIndex(4), asam::mcd::eRT_INDEX_OUT_OF_RANGE, kPz,
                     "MCDRequestParameters::GetItemByIndex");
    // The location starts with "CMCD" here but with "MCD" for GetItemByIndex; the strings are
    // compared exactly, so the difference has to stay.
    EXPECT_MCD_ERROR(parameters->GetItemByName("Nope"), asam::mcd::eRT_NAME_NOT_FOUND, kPz,
                     "CMCDRequestParameters::GetItemByName");

    char shortName[125] = {};
    parameters->GetItemByName("Level")->GetShortName(shortName);
    EXPECT_STREQ(shortName, "Level");
    EXPECT_EQ(parameters->GetItemByName("Level")->GetDataType(), 11u);
    EXPECT_EQ(parameters->GetItemByName("Level")->GetBitLength(), 8);
}

TEST_F(RequestTest, ValuesSetGiveThePdu)
{
    // Values are set in the order listed, and that order matters where one parameter governs
    // another: RowKey must come before RowData/Q, which does not exist until row 2 is chosen, and
    // Count before Data. Independent parameters may come in either order, as the second case
    // shows. In the first case 4660 is 0x1234, so the PDU is 22, 1234, 05; in the table case 513
    // is 0x0201, giving 31, 02, 0201. Constants and service identifiers appear without being set.
    const struct {
        const char* service;
        Values values;
        const char* pdu;
    } cases[] = {
        {"Simple", {{"Id", "4660"}, {"Level", "5"}}, "22123405"},
        {"Simple", {{"Level", "255"}, {"Id", "0"}}, "220000FF"},
        {"LengthKey", {{"Count", "2"}, {"Data", "ABCD"}}, "2E02ABCD"},
        {"TableKey", {{"RowKey", "2"}, {"RowData/Q", "513"}}, "31020201"},
        {"TableKey", {{"RowKey", "1"}, {"RowData/P", "7"}}, "310107"},
        {"Field", {{"List/A_1", "1"}, {"List/B_1", "2"}}, "2F0102"},
        {"Constants", {}, "100003"},
        {"Trouble", {{"Code", "12ab3c"}}, "1412AB3C"},
        {"Limited", {{"Percent", "50"}}, "3032"},
        {"ReadDtcByStatus", {{"StatusMask", "255"}}, "1902FF"},
    };
    for (const auto& c : cases) {
        asam::IMCDRequest* request = RequestOf(c.service);
        ASSERT_NE(request, nullptr) << c.service;
        // Uses checked setting, so a refused value would end the test with an exception before the
        // PDU is compared.
        for (const auto& value : c.values)
            Set(request, value.first, value.second);
        EXPECT_EQ(Pdu(request), c.pdu) << c.service;
    }
}

TEST_F(RequestTest, NoPduWhileAValueIsMissingOrInError)
{
    asam::IMCDRequest* request = RequestOf("Simple");
    std::int32_t type = 0;
    // Nothing has been set yet, so the service identifier alone does not yield a partial PDU.
    EXPECT_EQ(Pdu(request, &type), "<255:>");
    Set(request, "Id", "1");
    // Setting Id does not help Level: a parameter still waiting for its value counts as in error
    // and holds back the whole PDU.
    EXPECT_TRUE(At(request, "Level")->HasError());
    EXPECT_EQ(Pdu(request), "<255:>");
    Set(request, "Level", "2");
    EXPECT_FALSE(At(request, "Level")->HasError());
    EXPECT_EQ(Pdu(request, &type), "22000102");
    EXPECT_EQ(type, 1);
    // A null buffer must be tolerated; the check is simply that the call returns.
    request->GetPdu(nullptr);
}

TEST_F(RequestTest, LengthKeyGivesItsUserALength)
{
    asam::IMCDRequest* request = RequestOf("LengthKey");
    asam::IMCDRequestParameter* data = At(request, "Data");
    // The length is unknown, shown as -1, until Count has a value.
    EXPECT_EQ(data->GetBitLength(), -1);
    Set(request, "Count", "4");
    // Count is in bytes and the bit length follows from it: 4 * 8 = 32. The pointer taken before
    // the key was set sees the new length, so the parameter is updated in place.
    EXPECT_EQ(data->GetBitLength(), 32);
    // Knowing the length does not supply a value, so Data remains in error.
    EXPECT_TRUE(data->HasError());
    EXPECT_EQ(Pdu(request), "<255:>");
    // The length decides which byte fields fit.
    EXPECT_MCD_ERROR(Set(request, "Data", "ABCD"), asam::mcd::eRT_CONSTANT_VALUE, kPz, kSetValueSite);
    // Four bytes match Count 4, whereas the two bytes of "ABCD" were refused just above.
    Set(request, "Data", "00112233");
    EXPECT_EQ(Pdu(request), "2E0400112233");
    // A new length takes the value away again.
    Set(request, "Count", "1");
    EXPECT_EQ(Pdu(request), "<255:>");
    // One byte now fits, which gives 2E, 01, 7F.
    Set(request, "Data", "7F");
    EXPECT_EQ(Pdu(request), "2E017F");
}

// The error is raised by setting Count, although the parameter that cannot live with the value is
// Data. Checked and unchecked setting both report it, so switching off the check does not hide a
// failure in a dependent parameter.
TEST_F(RequestTest, NegativeLengthPutsTheUserInErrorAndRaisesTheInterfaceError)
{
    asam::IMCDRequest* request = RequestOf("SignedLength");
    EXPECT_MCD_ERROR(Set(request, "Count", "-1"), asam::mcd::eRT_CONSTANT_VALUE, kPz, kSetValueSite);
    EXPECT_MCD_ERROR(Set(request, "Count", "-2", false), asam::mcd::eRT_CONSTANT_VALUE, kPz, kSetValueSite);
    // The source keeps what it was given; its user is in error.
    EXPECT_EQ(ValueOf(At(request, "Count")), "-2");
    // Data has not been touched directly; its error comes from the length handed on by Count.
    EXPECT_TRUE(At(request, "Data")->HasError());
    EXPECT_EQ(Pdu(request), "<255:>");
    // The state is not final: a usable length lets Data take a value again, and the PDU becomes
    // 2F, 01, AA.
    Set(request, "Count", "1");
    Set(request, "Data", "AA");
    EXPECT_EQ(Pdu(request), "2F01AA");
}

TEST_F(RequestTest, TableKeySelectsTheStructureOfItsTarget)
{
    asam::IMCDRequest* request = RequestOf("TableKey");
    asam::IMCDRequestParameter* rowData = At(request, "RowData");
    // No row is chosen yet, so there is no structure to show. The parameter itself exists from the
    // start and stays the same object while its children change below.
    EXPECT_EQ(rowData->GetParameters(), nullptr);
    Set(request, "RowKey", "2");
    ASSERT_NE(rowData->GetParameters(), nullptr);
    // Row 2 brings the child Q, still empty, so the request has parameters to fill but no PDU yet.
    EXPECT_EQ(Flat(request), "SID=31 RowKey=2 RowData{} RowData/Q=");
    LongValueText value;
    // A structured parameter has no value of its own: it answers type 255 with an empty text, and
    // its content is found in the children.
    rowData->GetValue(&value);
    EXPECT_EQ(value.type, 255);
    EXPECT_STREQ(value.text, "");
    EXPECT_EQ(Pdu(request), "<255:>");
    // Another key replaces the children instead of adding to them: Q is gone and P takes its
    // place, without a value.
    Set(request, "RowKey", "1");
    EXPECT_EQ(Flat(request), "SID=31 RowKey=1 RowData{} RowData/P=");
    // A key without a row leaves the target without children.
    Set(request, "RowKey", "9");
    // Setting the unmatched key raises nothing; the missing row shows only in the absent children
    // and the missing PDU.
    EXPECT_EQ(rowData->GetParameters(), nullptr);
    EXPECT_EQ(Pdu(request), "<255:>");
}

TEST_F(RequestTest, RepeatedFieldGrowsWithAddItems)
{
    asam::IMCDRequest* request = RequestOf("Field");
    asam::IMCDRequestParameter* list = At(request, "List");
    // The field starts with one item, and the number after each name is the item's number.
    EXPECT_EQ(Flat(request), "SID=2F List{} List/A_1= List/B_1=");
    // Items not set are errors of the request.
    EXPECT_TRUE(list->HasError());
    EXPECT_EQ(Pdu(request), "<255:>");
    // The argument is how many items to add, not the total: one item plus two makes three.
    list->AddItems(2);
    EXPECT_EQ(Flat(request), "SID=2F List{} List/A_1= List/B_1= List/A_2= List/B_2= List/A_3= List/B_3=");
    const char* values[] = {"1", "2", "3", "4", "5"};
    const char* paths[] = {"List/A_1", "List/B_1", "List/A_2", "List/B_2", "List/A_3"};
    // Fills five of the six values and leaves out the last one, so the next check shows that a
    // single unset item is enough to hold back the PDU.
    for (int i = 0; i < 5; ++i)
        Set(request, paths[i], values[i]);
    EXPECT_EQ(Pdu(request), "<255:>");
    Set(request, "List/B_3", "6");
    EXPECT_EQ(Pdu(request), "2F010203040506");
    // Adding none is accepted and leaves three items of two parameters, 6 in all.
    list->AddItems(0);
    EXPECT_EQ(list->GetParameters()->GetCount(), 6u);
}

TEST_F(RequestTest, RefusalsOfConstantsAndCheckedValues)
{
    asam::IMCDRequest* request = RequestOf("Constants");
    // Constants raise even without checking, unlike the limited value further down, whose
    // unchecked refusals are silent.
    for (const char* name : {"SID", "Spare"}) {
        EXPECT_MCD_ERROR(Set(request, name, "1"), asam::mcd::eRT_CONSTANT_VALUE, kPz, kSetValueSite);
        EXPECT_MCD_ERROR(Set(request, name, "1", false), asam::mcd::eRT_CONSTANT_VALUE, kPz, kSetValueSite);
    }
    // A physical constant keeps its constant whatever it is given.
    Set(request, "Mode", "9");
    // No error is raised here, so reading the value back is the only way to see that 9 was
    // ignored.
    EXPECT_EQ(ValueOf(At(request, "Mode")), "3");
    EXPECT_EQ(Pdu(request), "100003");

    asam::IMCDRequest* limited = RequestOf("Limited");
    // 20 is the known good value that each row must either keep or replace.
    Set(limited, "Percent", "20");
    // The two flags cover the two ways of setting: whether the checked call raises, and whether
    // the unchecked call stores the text. 200 is the row that separates them, as it fits the coded
    // byte but lies outside the valid scale; 256 does not fit a byte, so leaving out the check
    // cannot help it.
    const struct {
        const char* text;
        bool checkedRaises;
        bool uncheckedTakes;
    } cases[] = {
        {"abc", true, false},   // no number
        {"256", true, false},   // beyond the coded width
        {"200", true, true},    // outside the valid scale: refused only with checking
        {"1x5", true, false},
    };
    for (const auto& c : cases) {
        if (c.checkedRaises)
            EXPECT_MCD_ERROR(Set(limited, "Percent", c.text), asam::mcd::eRT_CONSTANT_VALUE, kPz, kSetValueSite);
        // A refused checked value must leave the old one in place, so this still reads 20.
        EXPECT_EQ(ValueOf(At(limited, "Percent")), "20") << c.text;
        // The unchecked call must not raise for any row. When it cannot use the text it keeps 20,
        // so a caller learns of the refusal only by reading the value back.
        Set(limited, "Percent", c.text, false);
        EXPECT_EQ(ValueOf(At(limited, "Percent")), c.uncheckedTakes ? c.text : "20") << c.text;
        // Undoes the row where 200 was stored, so that the next one starts from 20 again.
        Set(limited, "Percent", "20");
    }
    // The refused text also leaves a trace in the log, with the parameter's name and the value
    // that failed.
    EXPECT_NE(LogText().find("----->[Match] id:0  pid:-1  name:Percent  phy:abc"), std::string::npos);
}

TEST_F(RequestTest, TroubleCodesFillTheirWidthExactly)
{
    asam::IMCDRequest* request = RequestOf("Trouble");
    // The code takes exactly six hex digits, three bytes. The texts miss that in different ways:
    // four digits, seven digits, six characters with a comma among them, and six with a letter
    // that is no hex digit.
    for (const char* text : {"12AB", "12AB3C4", "1,2AB3", "12AB3G"})
        EXPECT_MCD_ERROR(Set(request, "Code", text), asam::mcd::eRT_CONSTANT_VALUE, kPz, kSetValueSite);
    EXPECT_EQ(Pdu(request), "<255:>");
    // Lower case is accepted on input and comes out as upper case in the PDU.
    Set(request, "Code", "12ab3c");
    EXPECT_EQ(Pdu(request), "1412AB3C");
}

TEST_F(RequestTest, PduHandedInIsRebuiltUnchanged)
{
    // Each text is split back into values, which are then encoded again. In "22ABCD07" the two
    // bytes ABCD give 43981 and 07 gives 7. In "2E03010203" the count 3 decides that three bytes
    // belong to Data. The six bytes after 2F make three items of the field without any call to
    // AddItems.
    const struct {
        const char* service;
        const char* pdu;
        const char* flat;
    } cases[] = {
        {"Simple", "22ABCD07", "SID=22 Id=43981 Level=7"},
        {"LengthKey", "2E03010203", "SID=2E Count=3 Data=010203"},
        {"TableKey", "31020201", "SID=31 RowKey=2 RowData{} RowData/Q=513"},
        {"TableKey", "310107", "SID=31 RowKey=1 RowData{} RowData/P=7"},
        {"Field", "2F0102", "SID=2F List{} List/A_1=1 List/B_1=2"},
        {"Field", "2F010203040506",
         "SID=2F List{} List/A_1=1 List/B_1=2 List/A_2=3 List/B_2=4 List/A_3=5 List/B_3=6"},
        {"Constants", "100003", "SID=10 Spare=reserved Mode=3"},
        {"Trouble", "1412AB3C", "SID=14 Code=12AB3C"},
    };
    for (const auto& c : cases) {
        asam::IMCDRequest* request = RequestOf(c.service);
        HandIn(request, c.pdu);
        // The values are compared as well as the PDU, since a text merely stored and returned
        // would pass the second check alone.
        EXPECT_EQ(Flat(request), c.flat) << c.pdu;
        EXPECT_EQ(Pdu(request), c.pdu) << c.pdu;
        // Nothing of the matching stays in the mediator.
        EXPECT_EQ(RecordsOf(request), 0u) << c.pdu;
    }
}

TEST_F(RequestTest, PduHandedInThatDoesNotFitLeavesParametersInError)
{
    // What was read before the text ran out is kept, and the rest stays empty. "22AB" has one byte
    // left for the two-byte Id, so Id and Level both stay unset; "2E0501" yields Count 5 but has
    // only one byte for Data. "zz" is not hex, so not even the service identifier is filled.
    const struct {
        const char* service;
        const char* pdu;
        const char* flat;
    } cases[] = {
        {"Simple", "22AB", "SID=22 Id= Level="},
        {"Simple", "zz", "SID= Id= Level="},
        // The repeated field ends with the item that consumes nothing.
        {"Field", "2F01020", "SID=2F List{} List/A_1=1 List/B_1=2 List/A_2= List/B_2="},
        // Fields other than the repeated field are not expanded in a request handed in.
        {"StaticField", "190102", "SID=19 Fixed="},
        {"LengthKey", "2E0501", "SID=2E Count=5 Data="},
    };
    for (const auto& c : cases) {
        asam::IMCDRequest* request = RequestOf(c.service);
        HandIn(request, c.pdu);
        EXPECT_EQ(Flat(request), c.flat) << c.pdu;
        // The text handed in is not echoed: with a parameter in error the request has no PDU,
        // whatever it was given.
        EXPECT_EQ(Pdu(request), "<255:>") << c.pdu;
    }
}

TEST_F(RequestTest, SetPduTakesOnlyANewTextOfType3)
{
    asam::IMCDRequest* request = RequestOf("LengthKey");
    Set(request, "Count", "1");
    Set(request, "Data", "AA");
    // Kept to compare identities: the same pointer later means the parameters were not rebuilt.
    asam::IMCDRequestParameter* count = At(request, "Count");
    const std::size_t filed = RecordsOf(request);
    EXPECT_EQ(filed, 1u);  // only the length key has a link text

    // Another type code changes nothing, the mediator's table included.
    HandIn(request, "2E02BBCC", 1);
    EXPECT_EQ(At(request, "Count"), count);
    EXPECT_EQ(Pdu(request), "2E01AA");
    EXPECT_EQ(RecordsOf(request), filed);

    // With type 3 the text is taken and its values replace those set before, so the parameter is
    // looked up again instead of using the earlier pointer.
    HandIn(request, "2E02BBCC");
    asam::IMCDRequestParameter* matched = At(request, "Count");
    EXPECT_EQ(Pdu(request), "2E02BBCC");
    // The same text again keeps the parameters.
    HandIn(request, "2E02BBCC");
    EXPECT_EQ(At(request, "Count"), matched);
    // The parameters of a text handed in take values as any others, their length keys included.
    Set(request, "Count", "1");
    Set(request, "Data", "DD");
    EXPECT_EQ(Pdu(request), "2E01DD");
    // The comparison is with the last text taken, not with the present PDU. The values now encode
    // to 2E01DD, yet the same text again is ignored and does not bring back 2E02BBCC.
    HandIn(request, "2E02BBCC");
    EXPECT_EQ(Pdu(request), "2E01DD");
}

TEST_F(RequestTest, TextThatMatchingCannotBuildIsNotTaken)
{
    // A request without a parameter list has no parameters to build.
    asam::IMCDRequest* request = RequestOf("Bare");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetRequestParameters(), nullptr);
    EXPECT_EQ(Pdu(request), "<255:>");
    HandIn(request, "10");
    // The text is not remembered either. The interface raises nothing, so the log line checked at
    // the end is the only sign of the refusal.
    EXPECT_EQ(static_cast<CMCDRequest*>(request)->PduText(), "");
    EXPECT_EQ(request->GetRequestParameters(), nullptr);
    EXPECT_EQ(Pdu(request), "<255:>");
    EXPECT_NE(LogText().find("the PDU text was not taken"), std::string::npos);
}

TEST_F(RequestTest, RemovedPrimitiveLeavesNothingInTheMediator)
{
    // Goes through the link's collection directly instead of RequestOf, because the primitive
    // itself is needed for its removal.
    asam::IMCDDbDiagComPrimitive* db = m_location->GetDbDiagComPrimitives()->GetItemByName("LengthKey");
    asam::IMCDDiagComPrimitives* primitives = m_link->GetDiagComPrimitives();
    asam::IMCDDiagComPrimitive* primitive = primitives->AddByDbObject(db);
    auto* request = static_cast<CMCDRequest*>(primitive->GetRequest());
    Set(request, "Count", "2");
    // A copy of the key, taken while the request still exists, because it is used after the
    // primitive has been removed.
    const std::string key = request->KeyText();
    // Makes the later check meaningful: the table has to be there first for its absence to prove
    // anything.
    ASSERT_NE(Mediator()->FindValueTable(key), nullptr);
    char name[125] = {};
    // Removal goes by the name the primitive itself reports.
    primitive->GetShortName(name);
    primitives->RemoveByName(name);
    EXPECT_EQ(Mediator()->FindValueTable(key), nullptr);
    // A value for the removed request's length target reaches nobody.
    MatchParamInfo source;
    source.Key = key;
    source.LookupText = "RC.P.Len";
    source.Code = "3";
    // Nothing is asserted after this call; the test passes when it returns normally although the
    // key no longer has a table.
    CDataMediator::OnRequestValueChanged(Mediator(), source, 0);
}
