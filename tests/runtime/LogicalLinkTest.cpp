// Runtime logical links over database links of hand-made engine elements: naming and numbering,
// the errors of each operation, the reports to the project's and the location's registries,
// moving a link to another location, and removal while primitives exist; then the project's
// collection over our demo project.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DbDiagComPrimitive.h"
#include "database/DbLocation.h"
#include "database/DbLogicalLink.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "interface/IMCDDiagComPrimitive.h"
#include "runtime/DiagComPrimitive.h"
#include "runtime/LogicalLink.h"
#include "support/ErrorExpect.h"
#include "tests/runtime/LogicalLinkTestSupport.h"
#include "support/FakeLocationEngine.h"
#include "support/SystemFixture.h"

using namespace testsupport;
using namespace testsupport::locationengine;

namespace {

const std::string kPz = "ParameterizationException";
const std::string kPv = "ProgramViolationException";

using runtimetest::Occurrences;

// A database link over a fake engine link whose own layer offers one primitive, ReadVin, and
// which knows the variants EV_A and EV_B.
struct DbLinkOverFakes {
    explicit DbLinkOverFakes(const std::string& name) : engine(name)
    {
        // The three layers share one list, so ReadVin can be found whichever location is current.
        // Tests that move a link to a variant and then add primitives depend on this.
        for (FakeLocation* layer : {&own, &variantA, &variantB}) {
            layer->lists[FakeLocation::kDiagComPrimitives] = &primitives;
        }
        primitives.Add<FakeDiagComPrimitive>("ReadVin");
        engine.location = &own;
        // The engine link resolves variant names through this map; a name outside it, such as
        // EV_Unknown, cannot be changed to.
        engine.byName = {{"EV_A", &variantA}, {"EV_B", &variantB}};
        link.SetEngineElement(&engine);
    }
    // The database link is declared last and so destroyed first, while the engine link, locations
    // and list it was built over still exist.
    FakeLogicalLink engine;
    FakeLocation own{"BV_Own"}, variantA{"EV_A"}, variantB{"EV_B"};
    FakeNamedList primitives;
    CMCDDbDLogicalLink link;
};

// Replaces the project's registry with two recording functions, so a test can see which link was
// reported on adding and on removal, and can choose the answer given to the release question.
class LogicalLinkTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        links.SetRegistration([this](ASAM_MCD_Memory record) { registered.push_back(record); });
        // The answer is read when the question is asked, not when the function is set, so a test
        // may change releaseAnswer between two removals.
        links.SetRelease([this](ASAM_MCD_Memory record) {
            released.push_back(record);
            return releaseAnswer;
        });
    }

    // Goes through the database link's current location, so after a change of variant the
    // primitive comes from the new location.
    asam::IMCDDbDiagComPrimitive* ReadVin(asam::IMCDDLogicalLink* link)
    {
        return link->GetDbObject()->GetDbLocation()->GetDbDiagComPrimitives()->GetItemByName("ReadVin");
    }

    // The database links stand before the collection because runtime links refer to them and must
    // be destroyed earlier.
    DbLinkOverFakes a{"LL_A"}, b{"LL_B"};
    CMCDLogicalLinks links;
    std::vector<ASAM_MCD_Memory> registered, released;
    bool releaseAnswer = false;
};

}  // namespace

TEST_F(LogicalLinkTest, NamesCountFromOneAndNumbersAreNeverReused)
{
    EXPECT_EQ(links.GetObjectType(), 1258u);
    asam::IMCDDLogicalLink* first = links.AddByDbObject(&a.link);
    asam::IMCDDLogicalLink* second = links.AddByDbObject(&b.link);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetObjectType(), 3255u);
    EXPECT_EQ(ShortNameOf(first), "#RtGen_LL_A_1");
    EXPECT_EQ(ShortNameOf(second), "#RtGen_LL_B_2");
    EXPECT_EQ(first->GetDbObject(), &a.link);

    links.RemoveByName("#RtGen_LL_A_1");
    asam::IMCDDLogicalLink* third = links.AddByDbObject(&a.link);
    // One link is left when this one is added, yet it gets 3: the number comes from a running
    // counter and not from the count.
    EXPECT_EQ(ShortNameOf(third), "#RtGen_LL_A_3");
    // Indexes start at 1 and close up after a removal: the second link moved from index 2 to 1,
    // and the new one follows it.
    EXPECT_EQ(links.GetItemByIndex(2), third);
    EXPECT_EQ(links.GetItemByIndex(1), second);
    EXPECT_EQ(NamesOf(&links), (std::vector<std::string>{"#RtGen_LL_B_2", "#RtGen_LL_A_3"}));

    links.RemoveAll();
    EXPECT_EQ(links.GetCount(), 0u);
    // RemoveAll empties the collection but leaves the counter alone, so the next number is 4.
    EXPECT_EQ(ShortNameOf(links.AddByDbObject(&b.link)), "#RtGen_LL_B_4");
    EXPECT_EQ(links.GetItemByName("#RtGen_LL_B_4")->GetDbObject(), &b.link);
}

TEST_F(LogicalLinkTest, NamesAreListedInTheOrderOfAdding)
{
    DbLinkOverFakes z{"LL_Z"};
    for (CMCDDbDLogicalLink* link : {&z.link, &a.link, &b.link})
        links.AddByDbObject(link);
    // The links are Z_1, A_2 and B_3, so index 2 takes out A_2. The next add goes to the end as
    // A_4; sorted by bytes, as primitives are, it would stand first.
    links.RemoveByIndex(2);
    links.AddByDbObject(&a.link);
    EXPECT_EQ(NamesOf(&links), (std::vector<std::string>{"#RtGen_LL_Z_1", "#RtGen_LL_B_3", "#RtGen_LL_A_4"}));
    EXPECT_EQ(ShortNameOf(links.GetItemByIndex(3)), "#RtGen_LL_A_4");
}

TEST_F(LogicalLinkTest, LongNamesAreCutToTheirSlots)
{
    DbLinkOverFakes wide{std::string(124, 'w')};
    links.AddByDbObject(&wide.link);
    const std::string whole = "#RtGen_" + std::string(124, 'w') + "_1";

    char buffer[126];
    std::memset(buffer, '#', sizeof buffer);
    // The lookup takes the uncut name of 133 characters, while the text written is cut to 124 and
    // a terminator at index 124.
    links.GetItemByName(whole)->GetShortName(buffer);
    EXPECT_EQ(std::string(buffer), whole.substr(0, 124));
    EXPECT_EQ(buffer[125], '#');

    NameSlot slots[2];
    std::memset(slots, '#', sizeof slots);
    links.GetNames(slots);
    EXPECT_EQ(std::string(slots[0]), whole.substr(0, 124));
    EXPECT_EQ(slots[1][0], '#') << "GetNames wrote more names than GetCount announced";
}

TEST_F(LogicalLinkTest, ErrorsOfTheCollection)
{
    EXPECT_EQ(links.AddByDbObject(nullptr), nullptr);
    EXPECT_EQ(links.GetCount(), 0u);
    links.AddByDbObject(&a.link);

    // With one link present, the valid index range is 1 to 1, so 0 and 2 are the nearest values
    // outside it. The last row reports RemoveByName as its source because removal by object goes
    // by the object's short name.
    runtimetest::ExpectErrors({
        {"index 0", [&] { links.GetItemByIndex(0); }, 0xC01F, kPz, "MCDLogicalLinks::GetItemByIndex"},
        {"index count + 1", [&] { links.GetItemByIndex(2); }, 0xC01F, kPz, "MCDLogicalLinks::GetItemByIndex"},
        {"unknown name", [&] { links.GetItemByName("#RtGen_LL_A_2"); }, 0xC020, kPz, "MCDLogicalLinks::GetItemByName"},
        {"remove unknown name", [&] { links.RemoveByName("LL_A"); }, 0xC020, kPz, "MCDLogicalLinks::RemoveByName"},
        {"remove index 0", [&] { links.RemoveByIndex(0); }, 0xC01F, kPz, "MCDLogicalLinks::RemoveByIndex"},
        {"remove index count + 1", [&] { links.RemoveByIndex(2); }, 0xC01F, kPz, "MCDLogicalLinks::RemoveByIndex"},
        // The short name of a database link is no runtime name.
        {"remove by database link", [&] { links.RemoveByDbObject(&a.link); }, 0xC020, kPz,
         "MCDLogicalLinks::RemoveByName"},
    });
    EXPECT_EQ(links.GetCount(), 1u);

    // Without a release question the removal is refused; the link stays.
    CMCDLogicalLinks unbound;
    // Registration is set so that the missing release question is the one thing that can make the
    // removals fail.
    unbound.SetRegistration([](ASAM_MCD_Memory) {});
    unbound.AddByDbObject(&a.link);
    EXPECT_MCD_ERROR(unbound.RemoveByName("#RtGen_LL_A_1"), 0xD079, kPv, "MCDLogicalLinks::RemoveByName");
    EXPECT_MCD_ERROR(unbound.RemoveByIndex(1), 0xD079, kPv, "MCDLogicalLinks::RemoveByIndex");
    EXPECT_EQ(unbound.GetCount(), 1u);
    // Without a registration function the link is added all the same.
    CMCDLogicalLinks unregistered;
    // The error is raised after the link has been stored. A caller who catches it has no pointer
    // and must fetch the link by name.
    EXPECT_MCD_ERROR(unregistered.AddByDbObject(&a.link), 0xD079, kPv, "MCDLogicalLinks::AddByDbObject");
    EXPECT_EQ(NamesOf(&unregistered), std::vector<std::string>{"#RtGen_LL_A_1"});
}

TEST_F(LogicalLinkTest, RemovingByARuntimeLinkFindsItsName)
{
    asam::IMCDDLogicalLink* first = links.AddByDbObject(&a.link);
    links.AddByDbObject(&b.link);
    // The same call with a database link fails with 0xC020, since it searches for the argument's
    // short name: "#RtGen_LL_A_1" is in the collection, "LL_A" is not.
    links.RemoveByDbObject(first);
    EXPECT_EQ(NamesOf(&links), std::vector<std::string>{"#RtGen_LL_B_2"});
}

TEST_F(LogicalLinkTest, AddingAndRemovingReportToTheProjectRegistry)
{
    asam::IMCDDLogicalLink* link = links.AddByDbObject(&a.link);
    ASSERT_EQ(registered.size(), 1u);
    // The record ties together the runtime link, its runtime name and the database name, and the
    // release record is checked for the same values.
    runtimetest::ExpectUseRecord(registered[0], 0, link, "#RtGen_LL_A_1", "LL_A");
    EXPECT_EQ(Occurrences(LogText(), "=====>[System] [CMCDLogicalLinks LinkNum]: [1]"), 1u);

    links.AddByDbObject(&b.link);
    links.RemoveByIndex(1);
    ASSERT_EQ(released.size(), 1u);
    runtimetest::ExpectUseRecord(released[0], 0, link, "#RtGen_LL_A_1", "LL_A");
    // LL_B is still present here, so a release on this path would have raised the count to 2. Code
    // that counts uses through these reports must not expect one from RemoveAll.
    links.RemoveAll();
    EXPECT_EQ(released.size(), 1u) << "RemoveAll reports nothing";
    EXPECT_EQ(registered.size(), 2u);
}

// A link that has its primitive collection withdraws it from its location's registry when it
// goes, unless the project's registry answered that the database link was released.
TEST_F(LogicalLinkTest, DestroyedLinksWithdrawTheirPrimitivesUnlessTheDatabaseLinkWasReleased)
{
    const std::string withdrawn = "=====>[RemoveDiagCom]";
    struct Case {
        bool released;
        bool byIndex;
        std::size_t reports;
    };
    // Both removal routes are run with both answers. An answer of false leads to one withdrawal
    // and true to none, whichever route is taken.
    for (const Case& c : std::vector<Case>{{false, false, 1}, {false, true, 1}, {true, false, 0}, {true, true, 0}}) {
        releaseAnswer = c.released;
        // The log keeps growing from case to case, so each case compares the difference and not
        // the total.
        const std::size_t before = Occurrences(LogText(), withdrawn);
        asam::IMCDDLogicalLink* link = links.AddByDbObject(&a.link);
        // This call builds the collection, and without it there would be no withdrawal to count in
        // the first two cases.
        ASSERT_NE(link->GetDiagComPrimitives(), nullptr);
        // The name is copied before the removal, as the link must not be asked afterwards.
        const std::string name = ShortNameOf(link);
        if (c.byIndex)
            links.RemoveByIndex(links.GetCount());
        else
            links.RemoveByName(name);
        EXPECT_EQ(Occurrences(LogText(), withdrawn) - before, c.reports) << name;
    }
    // A link that never built its collection has nothing to withdraw.
    releaseAnswer = false;
    // The answer is false again, so the silence checked below comes from the collection that was
    // not built and not from a released database link.
    const std::size_t before = Occurrences(LogText(), withdrawn);
    links.AddByDbObject(&a.link);
    links.RemoveByIndex(1);
    EXPECT_EQ(Occurrences(LogText(), withdrawn), before);
}

TEST_F(LogicalLinkTest, RemovalWhilePrimitivesExist)
{
    asam::IMCDDLogicalLink* link = links.AddByDbObject(&a.link);
    asam::IMCDDiagComPrimitives* primitives = link->GetDiagComPrimitives();
    ASSERT_NE(primitives, nullptr);
    EXPECT_EQ(link->GetDiagComPrimitives(), primitives);
    asam::IMCDDiagComPrimitive* primitive = primitives->AddByDbObject(ReadVin(link));
    ASSERT_NE(primitive, nullptr);
    // Storing a text creates the result, so the removal has to take down a link, its collection, a
    // primitive and a result together.
    ASSERT_NE(primitive->SetResponseText("62F190"), nullptr);
    // Existing primitives do not block the removal of their link, although they do block moving it
    // to another location.
    links.RemoveByName("#RtGen_LL_A_1");
    EXPECT_EQ(links.GetCount(), 0u);

    // The same again through RemoveAll, with two links holding primitives.
    for (CMCDDbDLogicalLink* db : {&a.link, &b.link}) {
        asam::IMCDDLogicalLink* added = links.AddByDbObject(db);
        added->GetDiagComPrimitives()->AddByDbObject(ReadVin(added));
    }
    // Two links, each with a primitive in its own collection, are cleared in one call, so taking
    // down the first must leave the second intact enough to follow.
    links.RemoveAll();
    EXPECT_EQ(links.GetCount(), 0u);
}

TEST_F(LogicalLinkTest, OperationsForwardedToTheDatabaseLink)
{
    asam::IMCDDLogicalLink* link = links.AddByDbObject(&a.link);
    char text[125];
    link->GetLongName(text);
    EXPECT_STREQ(text, "long LL_A");
    link->GetDescription(text);
    EXPECT_STREQ(text, "description of LL_A");
    // The two values differ, so forwarding one call to the other's target would be noticed.
    EXPECT_EQ(link->PassThroughA(), 501);
    EXPECT_EQ(link->PassThroughB(), 502);

    a.engine.failNames = true;
    // The error names the database class as its source: the runtime link lets it through as it is.
    // A runtime primitive, in contrast, reports a failing name under MCDDiagComPrimitive.
    EXPECT_MCD_ERROR(link->GetLongName(text), 0xD065, kPv, "MCDDbDLogicalLink::GetLongName");
}

TEST_F(LogicalLinkTest, PrimitivesNeedALocationWithPrimitives)
{
    DbLinkOverFakes bare{"LL_Bare"};
    bare.own.lists[FakeLocation::kDiagComPrimitives] = nullptr;
    bare.engine.location = nullptr;
    // One runtime link is used for the three steps. Since it answers null twice and then succeeds,
    // a failed attempt is not remembered, and the collection is built once location and list are
    // there.
    asam::IMCDDLogicalLink* link = links.AddByDbObject(&bare.link);
    EXPECT_EQ(link->GetDiagComPrimitives(), nullptr) << "no location";
    bare.engine.location = &bare.own;
    EXPECT_EQ(link->GetDiagComPrimitives(), nullptr) << "no primitive list";
    bare.own.lists[FakeLocation::kDiagComPrimitives] = &bare.primitives;
    EXPECT_NE(link->GetDiagComPrimitives(), nullptr);
}

TEST_F(LogicalLinkTest, ChangeByVariantName)
{
    asam::IMCDDLogicalLink* link = links.AddByDbObject(&a.link);
    // The sibling is a second runtime link over the same database link. The current location is
    // kept in the database link, so a change made through one applies to both.
    asam::IMCDDLogicalLink* sibling = links.AddByDbObject(&a.link);
    asam::IMCDDLogicalLink* other = links.AddByDbObject(&b.link);
    auto* runtime = static_cast<CMCDDLogicalLink*>(link);
    // Asks the database link anew at each use, because a location fetched earlier would not show a
    // change.
    auto current = [&] { return ShortNameOf(a.link.GetDbLocation()); };

    EXPECT_FALSE(link->ChangeByVariantName(""));
    EXPECT_FALSE(link->ChangeByVariantName(nullptr));
    EXPECT_FALSE(link->ChangeByVariantName("EV_Unknown"));
    EXPECT_EQ(current(), "BV_Own");

    EXPECT_TRUE(link->ChangeByVariantName("EV_A"));
    EXPECT_EQ(current(), "EV_A");
    // The runtime link must follow the move: primitives made from now on belong to the registry of
    // EV_A and not to that of the location left behind.
    EXPECT_EQ(runtime->DiagComRegistry(), &static_cast<CMCDDbLocation*>(a.link.GetDbLocation())->Registry());
    EXPECT_NE(Occurrences(LogText(), "----->{CMCDDLogicalLink::ChangeByVariantName} [EV_A]"), 0u);

    // Primitives of this link or of another runtime link of the same database link hold it
    // where it is; those of a link of another database link do not.
    other->GetDiagComPrimitives()->AddByDbObject(ReadVin(other));
    EXPECT_TRUE(link->ChangeByVariantName("EV_B"));
    // The sibling's collection is first asked for after the move, when EV_B is already current.
    asam::IMCDDiagComPrimitives* siblings = sibling->GetDiagComPrimitives();
    siblings->AddByDbObject(ReadVin(sibling));
    EXPECT_FALSE(link->ChangeByVariantName("EV_A"));
    // The name is compared before primitives are looked for, so asking for the current location
    // succeeds even while the sibling holds the link in place.
    EXPECT_TRUE(link->ChangeByVariantName("EV_B")) << "the current location's name answers true";
    NameSlot name;
    // One slot is enough because the collection holds exactly one primitive; GetNames writes a
    // slot for each.
    siblings->GetNames(&name);
    siblings->RemoveByName(name);
    asam::IMCDDiagComPrimitives* own = link->GetDiagComPrimitives();
    own->AddByDbObject(ReadVin(link));
    EXPECT_FALSE(link->ChangeByVariantName("EV_A"));
    EXPECT_TRUE(link->ChangeByVariantName("EV_B"));
    EXPECT_EQ(current(), "EV_B");

    // A location whose name cannot be read is taken as a different one.
    own->GetNames(&name);
    // The hold has to be gone before the next step: with the current name unreadable, the request
    // counts as a real move, which an existing primitive would refuse.
    own->RemoveByName(name);
    a.variantB.failNames = true;
    EXPECT_TRUE(link->ChangeByVariantName("EV_A"));
    EXPECT_EQ(current(), "EV_A");
}

TEST_F(LogicalLinkTest, TheProjectHandsOutOneCollection)
{
    AddOdxProject("DemoEcu");
    asam::IMCDProject* project = System()->SelectProjectByName("DemoEcu");
    asam::IMCDLogicalLinks* projectLinks = project->GetLogicalLinks();
    ASSERT_NE(projectLinks, nullptr);
    EXPECT_EQ(project->GetLogicalLinks(), projectLinks);
    // The project was asked for its links twice, but the registration was logged once, which shows
    // the wiring is done when the collection is built.
    EXPECT_EQ(Occurrences(LogText(), "=====>[System] {CFreeHelper::RegisterLL}"), 1u);

    asam::IMCDDbDLogicalLink* dbLink = project->GetDbProject()
                                           ->GetDbVehicleInformations()
                                           ->GetItemByIndex(1)
                                           ->GetDbLogicalLinks()
                                           ->GetItemByIndex(1);
    asam::IMCDDLogicalLink* link = projectLinks->AddByDbObject(dbLink);
    ASSERT_NE(link, nullptr);
    // The project's collection has its own counter, starting at 1, whereas the first primitive
    // below gets 0.
    EXPECT_EQ(ShortNameOf(link), "#RtGen_" + ShortNameOf(dbLink) + "_1");
    asam::IMCDDiagComPrimitives* primitives = link->GetDiagComPrimitives();
    ASSERT_NE(primitives, nullptr);
    asam::IMCDDiagComPrimitive* primitive =
        primitives->AddByDbObject(dbLink->GetDbLocation()->GetDbDiagComPrimitives()->GetItemByName("ReadVin"));
    ASSERT_NE(primitive, nullptr);
    EXPECT_EQ(ShortNameOf(primitive), "#RtGen_ReadVin_0");
    // The project's registry keeps no uses: removing the link releases nothing.
    projectLinks->RemoveByName(ShortNameOf(link));
    // The removal succeeds instead of raising 0xD079, so the project did set a release question on
    // its collection.
    EXPECT_EQ(projectLinks->GetCount(), 0u);
}
