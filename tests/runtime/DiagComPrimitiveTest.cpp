// Runtime primitives of a runtime link over hand-made engine elements: naming and numbering,
// the errors of each operation, the report of each new primitive, the request made once, the
// result kept across response texts, and the key texts of requests.

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DbDiagComPrimitive.h"
#include "database/DbLocation.h"
#include "database/DbLogicalLink.h"
#include "interface/IMCDDbRequest.h"
#include "interface/IMCDRequest.h"
#include "runtime/DiagComPrimitive.h"
#include "runtime/KeyText.h"
#include "runtime/LogicalLink.h"
#include "runtime/Request.h"
#include "runtime/Result.h"
#include "support/ErrorExpect.h"
#include "tests/runtime/LogicalLinkTestSupport.h"
#include "support/FakeLocationEngine.h"
#include "support/SystemFixture.h"

using namespace testsupport;
using namespace testsupport::locationengine;

namespace {

const std::string kPz = "ParameterizationException";
const std::string kPv = "ProgramViolationException";
const std::string kDb = "DatabaseException";

// The fixture chains the fakes from the bottom up: the list holds two primitives, the location
// offers the list, the engine link points at the location, and the database link reads the engine
// link. The runtime link is added last, because its primitive collection is found through that
// whole chain.
struct DiagComPrimitiveTest : ::testing::Test {
    void SetUp() override
    {
        readDtc = list.Add<FakeDiagComPrimitive>("ReadDTC");
        readVin = list.Add<FakeDiagComPrimitive>("ReadVin");
        // ReadVin gets a request and ReadDTC is left without one; the error table needs that
        // difference for its "no request" row.
        readVin->request = &request;
        own.lists[FakeLocation::kDiagComPrimitives] = &list;
        engine.location = &own;
        dbLink.SetEngineElement(&engine);
        // An empty function is enough here, but it has to be set: adding a link with no
        // registration function raises 0xD079.
        links.SetRegistration([](ASAM_MCD_Memory) {});
        link = links.AddByDbObject(&dbLink);
        primitives = static_cast<CMCDDiagComPrimitives*>(link->GetDiagComPrimitives());
        ASSERT_NE(primitives, nullptr);
    }

    asam::IMCDDbDiagComPrimitive* Db(const std::string& name)
    {
        return dbLink.GetDbLocation()->GetDbDiagComPrimitives()->GetItemByName(name);
    }

    // Declaration order matters. Members are destroyed in reverse, so the runtime links go first,
    // then the database link, and the fake elements they point at go last.
    FakeLogicalLink engine{"LL_Door"};
    FakeLocation own{"BV_Door"};
    FakeNamedList list;
    FakeDiagComPrimitive* readDtc = nullptr;
    FakeDiagComPrimitive* readVin = nullptr;
    FakeRequest request{"RQ_ReadVin"};
    CMCDDbDLogicalLink dbLink;
    CMCDLogicalLinks links;
    asam::IMCDDLogicalLink* link = nullptr;
    CMCDDiagComPrimitives* primitives = nullptr;
};

}  // namespace

TEST_F(DiagComPrimitiveTest, NamesCountFromZeroAcrossDatabasePrimitives)
{
    EXPECT_EQ(primitives->GetObjectType(), 3222u);
    asam::IMCDDiagComPrimitive* first = primitives->AddByDbObject(Db("ReadDTC"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetObjectType(), 3244u);
    // A runtime name is "#RtGen_", the database short name, "_" and the collection's counter,
    // which starts at 0 here but at 1 for links.
    EXPECT_EQ(ShortNameOf(first), "#RtGen_ReadDTC_0");
    // The counter belongs to the collection and not to the database primitive, so the first
    // ReadVin gets 1 after ReadDTC took 0.
    EXPECT_EQ(ShortNameOf(primitives->AddByDbObject(Db("ReadVin"))), "#RtGen_ReadVin_1");
    primitives->RemoveByName("#RtGen_ReadVin_1");
    // Number 1 is free again after the removal but is not handed out twice. The collection now
    // holds ReadDTC_0 and ReadVin_2, hence the count of 2 below.
    EXPECT_EQ(ShortNameOf(primitives->AddByDbObject(Db("ReadVin"))), "#RtGen_ReadVin_2");
    EXPECT_EQ(primitives->GetItemByName("#RtGen_ReadDTC_0"), first);
    EXPECT_EQ(primitives->GetCount(), 2u);
}

TEST_F(DiagComPrimitiveTest, NamesAreListedInByteOrder)
{
    // Eleven additions give the numbers 0 to 10. Ten would not do, as byte order and numeric order
    // first differ when a two-digit number appears.
    for (int i = 0; i < 11; ++i)
        primitives->AddByDbObject(Db("ReadDTC"));
    std::vector<std::string> names = NamesOf(primitives);
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[0], "#RtGen_ReadDTC_0");
    EXPECT_EQ(names[1], "#RtGen_ReadDTC_1");
    // "_10" comes before "_2" because the character '1' is less than '2'. Adding therefore can
    // shift the positions of existing names in the list.
    EXPECT_EQ(names[2], "#RtGen_ReadDTC_10");
    EXPECT_EQ(names[3], "#RtGen_ReadDTC_2");
    EXPECT_EQ(names[10], "#RtGen_ReadDTC_9");
}

TEST_F(DiagComPrimitiveTest, LongNamesAreCutToTheirSlots)
{
    list.Add<FakeDiagComPrimitive>(std::string(124, 'p'));
    asam::IMCDDiagComPrimitive* primitive = primitives->AddByDbObject(Db(std::string(124, 'p')));
    ASSERT_NE(primitive, nullptr);
    // The whole name has 7 + 124 + 2 = 133 characters. A slot keeps the first 124, so the "_0"
    // that tells two such primitives apart is lost in the output.
    const std::string whole = "#RtGen_" + std::string(124, 'p') + "_0";
    char buffer[126];
    // The fill makes both mistakes visible: a missing terminator at index 124 would lengthen the
    // string read back, and a write past the 125 bytes would change index 125.
    std::memset(buffer, '#', sizeof buffer);
    primitive->GetShortName(buffer);
    EXPECT_EQ(std::string(buffer), whole.substr(0, 124));
    EXPECT_EQ(buffer[125], '#');
    NameSlot slots[2];
    std::memset(slots, '#', sizeof slots);
    primitives->GetNames(slots);
    EXPECT_EQ(std::string(slots[0]), whole.substr(0, 124));
    EXPECT_EQ(slots[1][0], '#');
    // The cut applies to the text written out; the collection still finds the primitive by its
    // full 133 characters.
    EXPECT_EQ(primitives->GetItemByName(whole), primitive);
}

TEST_F(DiagComPrimitiveTest, ErrorsOfTheCollectionAndThePrimitive)
{
    asam::IMCDDiagComPrimitive* primitive = primitives->AddByDbObject(Db("ReadDTC"));
    char text[125];
    // Looking up and removing an unknown name fail differently: 0xC020 as a parameterization error
    // against 0xD079 as a program violation. The last row also clears failNames, which the
    // successful reads after the table rely on.
    runtimetest::ExpectErrors({
        {"unknown name", [&] { primitives->GetItemByName("#RtGen_ReadDTC_1"); }, 0xC020, kPz,
         "MCDDiagComPrimitives::GetItemByName"},
        {"remove unknown name", [&] { primitives->RemoveByName("#RtGen_ReadDTC_1"); }, 0xD079, kPv,
         "MCDDiagComPrimitives::RemoveByName"},
        {"names into no array", [&] { primitives->GetNames(nullptr); }, 0xD065, kPz,
         "MCDDiagComPrimitives::GetNames"},
        {"description failing", [&] { readDtc->failNames = true; primitive->GetDescription(text); }, 0xD065, kPv,
         "MCDDiagComPrimitive::GetDescription"},
        {"long name failing", [&] { readDtc->failNames = true; primitive->GetLongName(text); }, 0xD065, kPv,
         "MCDDiagComPrimitive::GetLongName"},
        {"no request", [&] { readDtc->failNames = false; primitive->GetRequest(); }, 0xE013, kDb,
         "MCDDbDiagComPrimitive::GetDbRequest"},
    });
    // Every call asks again for the missing request.
    EXPECT_MCD_ERROR(primitive->GetRequest(), 0xE013, kDb, "MCDDbDiagComPrimitive::GetDbRequest");

    primitive->GetLongName(text);
    EXPECT_STREQ(text, "long ReadDTC");
    primitive->GetDescription(text);
    EXPECT_STREQ(text, "description of ReadDTC");
    // A null database object is answered with null instead of an error, and the count stays at 1.
    EXPECT_EQ(primitives->AddByDbObject(nullptr), nullptr);
    EXPECT_EQ(primitives->GetCount(), 1u);
}

TEST_F(DiagComPrimitiveTest, EachNewPrimitiveIsReported)
{
    std::vector<ASAM_MCD_Memory> reports;
    primitives->SetRegistration([&](ASAM_MCD_Memory record) { reports.push_back(record); });
    primitives->AddByDbObject(Db("ReadVin"));
    ASSERT_EQ(reports.size(), 1u);
    runtimetest::ExpectUseRecord(reports[0], 2, primitives, "#RtGen_ReadVin_0", "ReadVin");

    // A report that cannot be made leaves no primitive; its number stays used.
    primitives->SetRegistration(UseReport());
    // A collection of links behaves differently without its function: there the add raises 0xD079
    // and the link stays. Here the caller gets null and has to check for it.
    EXPECT_EQ(primitives->AddByDbObject(Db("ReadVin")), nullptr);
    primitives->SetRegistration([&](ASAM_MCD_Memory record) { reports.push_back(record); });
    EXPECT_EQ(NamesOf(primitives), std::vector<std::string>{"#RtGen_ReadVin_0"});
    // ReadVin_0 was reported, the failed add used up 1, and so this one becomes 2.
    EXPECT_EQ(ShortNameOf(primitives->AddByDbObject(Db("ReadVin"))), "#RtGen_ReadVin_2");
    // So does a database primitive whose name cannot be read.
    readVin->failNames = true;
    EXPECT_EQ(primitives->AddByDbObject(Db("ReadVin")), nullptr);
    EXPECT_EQ(primitives->GetCount(), 2u);
}

TEST_F(DiagComPrimitiveTest, TheRequestIsMadeOnceWithAKeyTextOfItsOwn)
{
    asam::IMCDDiagComPrimitive* primitive = primitives->AddByDbObject(Db("ReadVin"));
    asam::IMCDRequest* requestObject = primitive->GetRequest();
    ASSERT_NE(requestObject, nullptr);
    EXPECT_EQ(primitive->GetRequest(), requestObject);
    // Two GetRequest calls led to one question to the engine. The check stands before the test
    // calls GetDbRequest itself, so nothing else can have added to the counter.
    EXPECT_EQ(readVin->asked.request.load(), 1);
    EXPECT_EQ(requestObject->GetObjectType(), 3210u);
    EXPECT_EQ(requestObject->GetDbObject(), Db("ReadVin")->GetDbRequest());
    EXPECT_EQ(ShortNameOf(requestObject->GetDbObject()), "RQ_ReadVin");

    const std::string key = static_cast<CMCDRequest*>(requestObject)->KeyText();
    asam::IMCDRequest* second = primitives->AddByDbObject(Db("ReadVin"))->GetRequest();
    // Two runtime primitives of one database primitive get separate requests, told apart by their
    // key texts, while the mediator compared below is the one of the shared database primitive.
    EXPECT_NE(static_cast<CMCDRequest*>(second)->KeyText(), key);
    EXPECT_EQ(static_cast<CMCDRequest*>(second)->Mediator(),
              static_cast<CMCDDbDiagComPrimitive*>(Db("ReadVin"))->Mediator());
}

TEST_F(DiagComPrimitiveTest, TheResultKeepsTheLatestText)
{
    asam::IMCDDiagComPrimitive* primitive = primitives->AddByDbObject(Db("ReadVin"));
    // SetResponseText hands back the primitive's result object. Later calls return the same
    // pointer, so a caller who kept it sees the newer text through it.
    auto* result = static_cast<CMCDResult*>(primitive->SetResponseText("62F190"));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetObjectType(), 1058u);
    EXPECT_TRUE(result->Pending());
    EXPECT_EQ(primitive->SetResponseText("62F190"), result);
    EXPECT_TRUE(result->Pending());

    // No database responses: nothing to decode into, and the text stays pending.
    EXPECT_EQ(result->GetResponses(), nullptr);
    EXPECT_TRUE(result->Pending());
    EXPECT_EQ(primitive->SetResponseText("7F2211"), result);
    EXPECT_EQ(result->Text(), "7F2211");
}

TEST(KeyTextTest, RandomVersionFourIdentifiersInLowerCase)
{
    // One key could satisfy the digit checks by chance, so 200 are drawn; the set drops
    // duplicates, and its final size shows that no key came twice.
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string key = NewUuidText();
        // This has to stop the test on failure, since the checks below index up to position 23.
        ASSERT_EQ(key.size(), 36u) << key;
        for (std::size_t at : {8u, 13u, 18u, 23u})
            EXPECT_EQ(key[at], '-') << key;
        EXPECT_EQ(key[14], '4') << key;
        // Position 19 carries the variant: its two top bits are 10, which leaves binary 1000 to
        // 1011, the digits 8, 9, a and b.
        EXPECT_NE(std::string("89ab").find(key[19]), std::string::npos) << key;
        for (std::size_t at = 0; at < key.size(); ++at) {
            if (key[at] != '-') {
                EXPECT_NE(std::string("0123456789abcdef").find(key[at]), std::string::npos) << key;
            }
        }
        seen.insert(key);
    }
    EXPECT_EQ(seen.size(), 200u);
}
