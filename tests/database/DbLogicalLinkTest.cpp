// Vehicle informations, database logical links and the protocol stack a link hands out, over
// hand-made engine elements: the logical-link collection built once and registered, removal of
// cached links, the link's own location and the locations chosen by name (each kept alive for
// the link's life), and the stack made anew on every call.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbDiagComPrimitive.h"
#include "database/DbLogicalLink.h"
#include "database/DbProtocolStack.h"
#include "database/DbVehicleInformation.h"
#include "support/ErrorExpect.h"
#include "support/FakeLocationEngine.h"
#include "support/SystemFixture.h"

using testsupport::FakeNamedList;
using testsupport::FakeVehicleInfo;
using testsupport::NamesOf;
using testsupport::ShortNameOf;
using testsupport::locationengine::FakeDiagComPrimitive;
using testsupport::locationengine::FakeLocation;
using testsupport::locationengine::FakeLogicalLink;
using testsupport::locationengine::FakeProtocolStack;

namespace {

const char kDatabase[] = "DatabaseException";
const char kRegisterLine[] = "=====>[System] {CFreeHelper::RegisterDBLL}";

// Counts matches that do not overlap, since the search goes on behind the match just found: "aa"
// occurs twice in "aaaa", at 0 and 2. The part must not be empty, or the position would never
// advance.
std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

struct DbVehicleInformationTest : ::testing::Test {
    testsupport::ScopedTempDir folder;
    // Entered before the registry and the wrappers are constructed, so the log that the tests read
    // is written under the temporary folder.
    testsupport::ScopedCurrentDir inFolder{folder.Path()};
    CFreeHelper registry;
    FakeVehicleInfo engine{"Vehicle"};
    // Filled in SetUp but not attached to the engine, so each test decides when the vehicle has a
    // list.
    FakeNamedList links;
    CMCDDbVehicleInformation information;

    void SetUp() override
    {
        links.Add<FakeLogicalLink>("LL_Engine");
        links.Add<FakeLogicalLink>("LL_Door");
        information.SetEngineElement(&engine);
        information.SetContext(&registry);
    }
    // Reads the file afresh on each call, so a test can compare the log before and after a step.
    std::string Log() const { return testsupport::ReadFile(folder.Path() / "Log" / "DefaultLog.log"); }
};

}  // namespace

TEST_F(DbVehicleInformationTest, LogicalLinksAreBuiltOnceAndRegisteredOnce)
{
    const std::string where = "MCDDbVehicleInformation::GetDbLogicalLinks";
    EXPECT_MCD_ERROR(information.GetDbLogicalLinks(), 0xE017, kDatabase, where);
    engine.failLinks = true;
    EXPECT_MCD_ERROR(information.GetDbLogicalLinks(), 0xE017, kDatabase, where);
    engine.failLinks = false;
    engine.links = &links;
    links.failCount = true;
    EXPECT_MCD_ERROR(information.GetDbLogicalLinks(), 0xE017, kDatabase, where);
    links.failCount = false;
    EXPECT_EQ(Occurrences(Log(), kRegisterLine), 0u) << "a failed build registers nothing";

    asam::IMCDDbLogicalLinks* built = information.GetDbLogicalLinks();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetObjectType(), 1033u);
    EXPECT_EQ(NamesOf(built), (std::vector<std::string>{"LL_Engine", "LL_Door"}));
    EXPECT_EQ(information.GetDbLogicalLinks(), built);
    // Three failed attempts and one build make four; the repeated request was answered from the
    // kept collection.
    EXPECT_EQ(engine.linkListCalls, 4);
    EXPECT_EQ(Occurrences(Log(), kRegisterLine), 1u);

    // A second vehicle information registers its own collection.
    CMCDDbVehicleInformation second;
    FakeVehicleInfo secondEngine("Second");
    // Left empty on purpose: a list without entries still counts as a list, so a collection is
    // built over it and registered, which brings the count to two.
    FakeNamedList secondLinks;
    secondEngine.links = &secondLinks;
    second.SetEngineElement(&secondEngine);
    second.SetContext(&registry);
    EXPECT_NE(second.GetDbLogicalLinks(), built);
    EXPECT_EQ(Occurrences(Log(), kRegisterLine), 2u);
}

TEST_F(DbVehicleInformationTest, PassThroughAndMissingRegistry)
{
    EXPECT_EQ(information.PassThroughA(), 101);
    // In the fake this switch makes the pass-through fail as well. That exception reaches the
    // caller, while the link getter turns it into the database error.
    engine.failLinks = true;
    EXPECT_THROW(information.PassThroughA(), CBaseException);
    engine.failLinks = false;

    // Has an engine element with a valid list but no registry, so the missing registry alone
    // causes the error.
    CMCDDbVehicleInformation unregistered;
    engine.links = &links;
    unregistered.SetEngineElement(&engine);
    EXPECT_MCD_ERROR(unregistered.GetDbLogicalLinks(), 0xE017, kDatabase, "MCDDbVehicleInformation::GetDbLogicalLinks");
}

TEST_F(DbVehicleInformationTest, RemovingACachedLinkReleasesItOnceAndKeepsItValid)
{
    engine.links = &links;
    auto* collection = static_cast<CMCDDbLogicalLinks*>(information.GetDbLogicalLinks());
    collection->RemoveCachedLinkByName("LL_Door");  // never requested: the engine is not called
    EXPECT_TRUE(links.released.empty());

    asam::IMCDDbDLogicalLink* link = collection->GetItemByName("LL_Engine");
    EXPECT_EQ(link->GetObjectType(), 1032u);
    collection->RemoveCachedLinkByName("LL_Engine");
    // By now nothing is kept under this name, so the second removal does nothing. The engine sees
    // one release, not two.
    collection->RemoveCachedLinkByName("LL_Engine");
    EXPECT_EQ(links.released, std::vector<std::string>{"LL_Engine"});
    // Removal drops only the kept wrapper. The engine's list is unchanged, so both names are still
    // offered.
    EXPECT_EQ(NamesOf(collection), (std::vector<std::string>{"LL_Engine", "LL_Door"}));
    EXPECT_EQ(ShortNameOf(link), "LL_Engine");  // a pointer handed out before still answers

    asam::IMCDDbDLogicalLink* rebuilt = collection->GetItemByName("LL_Engine");
    // The old link is still alive, as the line above it showed, so its address cannot have been
    // reused. A different pointer therefore really is a new object.
    EXPECT_NE(rebuilt, link);
    EXPECT_EQ(ShortNameOf(rebuilt), "LL_Engine");
}

namespace {

// Starts with two variants that can be chosen by name and no location of its own, so a test that
// needs one sets engine.location itself.
struct DbDLogicalLinkTest : ::testing::Test {
    FakeLogicalLink engine{"LL_Engine"};
    FakeLocation own{"BV_Engine"}, variantA{"EV_A"}, variantB{"EV_B"};
    CMCDDbDLogicalLink link;

    void SetUp() override
    {
        link.SetEngineElement(&engine);
        engine.byName = {{"EV_A", &variantA}, {"EV_B", &variantB}};
    }
};

const char kGetDbLocation[] = "MCDDbDLogicalLink::GetDbLocation";

}  // namespace

TEST_F(DbDLogicalLinkTest, OwnLocationIsNotFoundUntilTheEngineHasOneAndIsThenKept)
{
    // A link whose engine has no location gets its own code, 0xE013. An engine failure gives
    // 0xE017 instead, so the caller can tell the two apart.
    EXPECT_MCD_ERROR(link.GetDbLocation(), 0xE013, kDatabase, kGetDbLocation);
    engine.fail = true;
    EXPECT_MCD_ERROR(link.GetDbLocation(), 0xE017, kDatabase, kGetDbLocation);
    engine.fail = false;
    engine.location = &own;
    CMCDDbLocation* location = link.GetDbLocation();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->EngineElementOf(), &own);
    EXPECT_EQ(link.GetDbLocation(), location);
    // Absent, failed and found make three requests; the repeated one was answered from the kept
    // location.
    EXPECT_EQ(engine.askedLocation, 3);

    CMCDDbDLogicalLink unbound;
    // A link without an engine element counts as a failure, not as a location that was not found.
    EXPECT_MCD_ERROR(unbound.GetDbLocation(), 0xE017, kDatabase, kGetDbLocation);
}

TEST_F(DbDLogicalLinkTest, LocationByNameBecomesCurrentAndIsAskedOfTheEngineEveryTime)
{
    // Present so that the zero count below means something: the link could have fetched its own
    // location but did not.
    engine.location = &own;
    CMCDDbLocation* b = link.GetDbLocationByName("EV_B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->EngineElementOf(), &variantB);
    EXPECT_EQ(link.GetDbLocation(), b);
    EXPECT_EQ(engine.askedLocation, 0) << "a current location needs no own location";

    // An unknown name answers null but leaves the current location as it was, as the next check
    // shows.
    EXPECT_EQ(link.GetDbLocationByName("EV_Unknown"), nullptr);
    EXPECT_EQ(link.GetDbLocation(), b);

    const int asked = engine.askedByName;
    EXPECT_EQ(link.GetDbLocationByName("EV_B"), b);
    // The kept wrapper is returned, yet the engine is still asked on each request by name.
    EXPECT_EQ(engine.askedByName, asked + 1);

    // An engine failure while building is swallowed: the current location is the answer.
    engine.fail = true;
    // "EV_A" was not built on this link before, so it would need the engine. The call falls back
    // to the current location, which means that a caller can receive another location than the one
    // it named.
    EXPECT_EQ(link.GetDbLocationByName("EV_A"), b);
    EXPECT_EQ(link.GetDbLocationByName("EV_B"), b);  // kept: the engine's failure is ignored
    engine.fail = false;
    // A null name answers null even though a current location exists, so the fallback does not
    // apply to it.
    EXPECT_EQ(link.GetDbLocationByName(nullptr), nullptr);

    CMCDDbDLogicalLink fresh;
    fresh.SetEngineElement(&engine);
    engine.fail = true;
    // The same failure on a link with no current location has nothing to fall back on and gives
    // null.
    EXPECT_EQ(fresh.GetDbLocationByName("EV_A"), nullptr);
}

TEST_F(DbDLogicalLinkTest, ReplacedLocationsStayValidForTheLinksLife)
{
    FakeNamedList primitives;
    primitives.Add<FakeDiagComPrimitive>("ReadVin");
    own.lists[FakeLocation::kDiagComPrimitives] = &primitives;
    engine.location = &own;

    // The link's own location is fetched first and made to build children, so there is something
    // that could be lost when another location becomes current.
    CMCDDbLocation* first = link.GetDbLocation();
    asam::IMCDDbDiagComPrimitives* firstPrimitives = first->GetDbDiagComPrimitives();
    asam::IMCDDbDiagComPrimitive* readVin = firstPrimitives->GetItemByName("ReadVin");
    CMCDDbLocation* a = link.GetDbLocationByName("EV_A");
    CMCDDbLocation* b = link.GetDbLocationByName("EV_B");
    EXPECT_NE(a, first);
    EXPECT_NE(b, a);

    // Everything the replaced locations built still answers.
    EXPECT_EQ(ShortNameOf(first), "BV_Engine");
    // The same pointer as before: the replaced location still has its collection, and that
    // collection still has its items.
    EXPECT_EQ(firstPrimitives->GetItemByName("ReadVin"), readVin);
    EXPECT_EQ(ShortNameOf(readVin), "ReadVin");
    // The primitive refers to the mediator of its location, so that mediator too must survive the
    // replacement.
    EXPECT_EQ(static_cast<CMCDDbDiagComPrimitive*>(readVin)->Mediator(), first->Mediator());
    EXPECT_EQ(ShortNameOf(a), "EV_A");

    // Going back by name finds the location built before.
    EXPECT_EQ(link.GetDbLocationByName("EV_A"), a);
    // Choosing an earlier location by name also makes it current again.
    EXPECT_EQ(link.GetDbLocation(), a);
}

TEST_F(DbDLogicalLinkTest, ProtocolStackIsKeptPerLocationWithThatLocationsMediator)
{
    FakeProtocolStack engineStack("CAN_Stack");
    engine.stack = &engineStack;

    // Without a location the stack cannot be made.
    EXPECT_EQ(link.GetDbProtocolStack(), nullptr);
    engine.location = &own;

    // No location was requested before this call, so the link fetches its own one by itself. The
    // null answer above was not kept either.
    auto* first = static_cast<CMCDDbProtocolStack*>(link.GetDbProtocolStack());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetObjectType(), 3460u);
    EXPECT_EQ(first->Mediator(), link.GetDbLocation()->Mediator());
    EXPECT_EQ(ShortNameOf(first), "CAN_Stack");
    // A stack once handed out stays valid: later calls answer the same one.
    EXPECT_EQ(link.GetDbProtocolStack(), first);
    // The attempt without a location never reached the engine, and the repeated request was
    // answered from the kept stack, which leaves a single call.
    EXPECT_EQ(engine.askedStack, 1);

    // Chosen by name, the location's mediator is handed on; the first stack lives on.
    CMCDDbLocation* b = link.GetDbLocationByName("EV_B");
    auto* other = static_cast<CMCDDbProtocolStack*>(link.GetDbProtocolStack());
    ASSERT_NE(other, nullptr);
    // The engine still hands out the same stack element, but the current location has changed, so
    // the link makes a second wrapper that carries the new mediator.
    EXPECT_NE(other, first);
    EXPECT_EQ(other->Mediator(), b->Mediator());
    EXPECT_EQ(ShortNameOf(first), "CAN_Stack");
}

TEST(DbProtocolStack, AStackWithoutEngineElementAnswersEmptyResults)
{
    CMCDDbProtocolStack stack;
    char text[125];
    // The three text getters have one signature, so a pointer to member lets them share the same
    // checks.
    for (auto call : {&CMCDDbProtocolStack::GetShortName, &CMCDDbProtocolStack::GetLongName,
                      &CMCDDbProtocolStack::GetDescription}) {
        std::strcpy(text, "untouched");
        (stack.*call)(text);
        // Without an engine element the buffer is emptied, so no old text is left in it.
        EXPECT_STREQ(text, "");
    }
    EXPECT_EQ(stack.PassThroughA(), 0);
    EXPECT_EQ(stack.GetDbProtocolParameters(), nullptr);
    // A null buffer is tolerated as well when no element is bound.
    stack.GetShortName(nullptr);
}

TEST(DbProtocolStack, EngineFailuresGiveEmptyResults)
{
    FakeProtocolStack engine("CAN_Stack");
    CMCDDbProtocolStack stack;
    stack.SetEngineElement(&engine);
    char text[125];
    stack.GetLongName(text);
    EXPECT_STREQ(text, "long CAN_Stack");
    EXPECT_EQ(stack.PassThroughA(), 401);
    EXPECT_EQ(stack.GetDbProtocolParameters(), nullptr);  // no parameter list

    // The two switches cover different calls: failNames makes the texts fail, and fail the
    // remaining ones.
    engine.fail = true;
    engine.failNames = true;
    std::strcpy(text, "kept");
    stack.GetShortName(text);
    // Unlike a stack without an element, a failing engine leaves the buffer as it was. A caller
    // that needs defined text must fill it before the call.
    EXPECT_STREQ(text, "kept");
    // The same 0 as without an engine element; the failure is swallowed and not passed on.
    EXPECT_EQ(stack.PassThroughA(), 0);
    EXPECT_EQ(stack.GetDbProtocolParameters(), nullptr);
}
