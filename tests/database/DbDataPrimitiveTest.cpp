// The database data primitive over hand-made engine elements: the primitive operations through
// the inner primitive, the audience, the disabled and enabled additional audiences, the engine
// text, and the collections of data primitives and additional audiences.

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbDataPrimitive.h"
#include "database/DbDiagComPrimitive.h"
#include "database/DbFunctionalClass.h"
#include "database/DbRequest.h"
#include "support/ErrorExpect.h"
#include "support/FakeLocationEngine.h"
#include "support/FakeStateEngine.h"
#include "support/SystemFixture.h"

using testsupport::FakeNamedList;
using testsupport::NamesOf;
using testsupport::ShortNameOf;
using testsupport::locationengine::FakeDiagComPrimitive;
using testsupport::locationengine::FakeRequest;
using testsupport::stateengine::FakeAdditionalAudience;
using testsupport::stateengine::FakeAudience;
using testsupport::stateengine::FakeDataPrimitive;

namespace {

const char kDatabase[] = "DatabaseException";
const char kParameterization[] = "ParameterizationException";
const char kProgramViolation[] = "ProgramViolationException";
// Both additional-audience getters are called on the data primitive but report under the text of
// MCDDbDiagComPrimitive, unlike GetAudience, which reports as MCDDbDataPrimitive.
const char kDisabledLocation[] = "MCDDbDiagComPrimitive::GetDbDisabledAdditionalAudiences";
const char kOtherLocation[] = "MCDDbDiagComPrimitive::GetDbOtherAdditionalAudiences";

// A data primitive bound to an engine data primitive whose primitive part is `service`.
struct DbDataPrimitiveTest : ::testing::Test {
    // The primitive is declared last and so destroyed first, while the mediator and the engine
    // elements it points to still exist.
    CDataMediator mediator;
    FakeDiagComPrimitive service{"ReadVin"};
    FakeDataPrimitive engine{"ReadVin"};
    CMCDDbDataPrimitive primitive;

    void SetUp() override
    {
        // The primitive part is set before the binding, so it is in place when the data primitive
        // asks its engine element for it.
        engine.primitive = &service;
        primitive.SetEngineObject(&engine);
        // The mediator given here is passed on to the inner primitive as well, which needs it for
        // the shared lists.
        primitive.SetContext(&mediator);
    }
};

}  // namespace

TEST_F(DbDataPrimitiveTest, PrimitiveOperationsAreAnsweredByTheInnerPrimitive)
{
    EXPECT_EQ(primitive.GetObjectType(), 3202u);
    EXPECT_EQ(ShortNameOf(&primitive), "ReadVin");
    CMCDDbDiagComPrimitive* inner = primitive.InnerPrimitive();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->EngineElementOf(), &service);
    EXPECT_EQ(inner->Mediator(), &mediator);
    // Binding and the calls above together asked the engine for the primitive part just once, so
    // the inner primitive is kept and not fetched anew.
    EXPECT_EQ(engine.asked.primitive, 1);

    // The inner primitive's errors keep their own location texts.
    EXPECT_MCD_ERROR(primitive.GetDbRequest(), 0xE013, kDatabase, "MCDDbDiagComPrimitive::GetDbRequest");
    EXPECT_MCD_ERROR(primitive.GetDbResponsesByType(0x6F00), 0xC014, kProgramViolation,
                     "MCDDbDiagComPrimitive::GetDbResponsesByType");
    // A null chart object ends in the consistency error rather than a crash.
    EXPECT_MCD_ERROR(primitive.GetDbEcuStateTransitionsByDbObject(nullptr), 0xE017, kDatabase,
                     "MCDDbDiagComPrimitive::GetDbEcuStateTransitionsByDbObject");

    FakeRequest request("ReadVin_RQ");
    service.request = &request;
    asam::IMCDDbRequest* built = primitive.GetDbRequest();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(ShortNameOf(built), "ReadVin_RQ");
    EXPECT_EQ(primitive.GetDbRequest(), built);
    EXPECT_EQ(inner->GetDbRequest(), built) << "the data primitive keeps no request of its own";

    // 301 and 304 are the fixed answers of `service`, the element behind the inner primitive.
    // Pass-throughs answered by the data primitive's own element give 605 and 606 instead.
    EXPECT_EQ(primitive.PassThroughA(), 301);
    EXPECT_EQ(primitive.PassThroughD(), 304);

    // The shared lists come from the mediator the data primitive was given.
    FakeNamedList classes;
    classes.Add<testsupport::stateengine::FakeFunctionalClass>("FC_Body");
    service.functionalClassKey = "FC-KEY";
    service.functionalClassList = &classes;
    asam::IMCDDbFunctionalClasses* shared = primitive.GetDbFunctionalClasses();
    // The mediator returns the same collection for the same key, so equal pointers show that the
    // primitive hands out the shared one and builds none for itself.
    EXPECT_EQ(shared, mediator.GetDbFunctionalClasses("FC-KEY", &classes));
    EXPECT_EQ(NamesOf(shared), std::vector<std::string>{"FC_Body"});
}

TEST_F(DbDataPrimitiveTest, AnUnboundDataPrimitiveFailsWithoutACrash)
{
    // Without an engine object the operations fail in two ways. Getters for database children
    // report 0xE017 as a DatabaseException, while those that only read or forward an engine value,
    // and GetAudience, report 0xD065 as a ProgramViolationException.
    CMCDDbDataPrimitive unbound;
    EXPECT_MCD_ERROR(unbound.GetDbRequest(), 0xE017, kDatabase, "MCDDbDiagComPrimitive::GetDbRequest");
    EXPECT_MCD_ERROR(unbound.PassThroughA(), 0xD065, kProgramViolation, "MCDDbDiagComPrimitive::PassThroughA");
    EXPECT_MCD_ERROR(unbound.GetAudience(), 0xD065, kProgramViolation, "MCDDbDataPrimitive::GetAudience");
    EXPECT_MCD_ERROR(unbound.GetDbDisabledAdditionalAudiences(), 0xE017, kDatabase, kDisabledLocation);
    EXPECT_MCD_ERROR(unbound.GetDbOtherAdditionalAudiences(), 0xE017, kDatabase, kOtherLocation);
    char text[125];
    EXPECT_MCD_ERROR(unbound.GetEngineText(text, 1, 2), 0xD065, kProgramViolation,
                     "MCDDbDataPrimitive::GetEngineText");
    EXPECT_MCD_ERROR(unbound.GetShortName(text), 0xD065, kProgramViolation, "MCDDbDataPrimitive::GetShortName");

    // An engine data primitive without a primitive part gives an unbound inner primitive.
    FakeDataPrimitive alone("Alone");
    // The inner primitive exists even here and merely has no element, so its operations raise
    // their usual errors and callers need no null check before using it.
    unbound.SetEngineObject(&alone);
    EXPECT_EQ(unbound.InnerPrimitive()->EngineElementOf(), nullptr);
    EXPECT_MCD_ERROR(unbound.GetDbResponses(), 0xE017, kDatabase, "MCDDbDiagComPrimitive::GetDbResponses");
}

TEST_F(DbDataPrimitiveTest, AudienceIsBuiltOnceAndForwardsTheEngineFlags)
{
    // No engine audience: null, and the engine is asked again next time.
    EXPECT_EQ(primitive.GetAudience(), nullptr);
    EXPECT_EQ(primitive.GetAudience(), nullptr);
    EXPECT_EQ(engine.asked.audience, 2);

    // A failing engine is told apart from an absent audience: it throws, where a missing audience
    // gives null.
    engine.fail = true;
    EXPECT_THROW(primitive.GetAudience(), CBaseException);
    engine.fail = false;

    // The flags stand in the order of PassThroughA to PassThroughE, so the answers gathered below
    // can be compared with them as one vector.
    FakeAudience flags({true, false, false, true, true});
    engine.audience = &flags;
    asam::IMCDAudience* audience = primitive.GetAudience();
    ASSERT_NE(audience, nullptr);
    EXPECT_EQ(audience->GetObjectType(), 3500u);
    EXPECT_EQ(primitive.GetAudience(), audience);
    // The four requests are two that gave null, one that threw and one that built the audience.
    // The repeated call after that was answered from the kept object.
    EXPECT_EQ(engine.asked.audience, 4);
    const std::vector<bool> seen = {audience->PassThroughA(), audience->PassThroughB(), audience->PassThroughC(),
                                    audience->PassThroughD(), audience->PassThroughE()};
    EXPECT_EQ(seen, flags.flags);

    flags.fail = true;
    EXPECT_THROW(audience->PassThroughC(), CBaseException) << "engine exceptions are not converted";

    // An audience that was given no engine element raises an error of its own, in contrast to the
    // engine's exception above, which passes through.
    CMCDAudience empty;
    EXPECT_MCD_ERROR(empty.PassThroughA(), 0xD065, kProgramViolation, "MCDAudience::PassThroughA");
}

TEST_F(DbDataPrimitiveTest, DisabledAndOtherAudiencesComeFromTheirOwnEngineLists)
{
    FakeNamedList disabled, enabled;
    disabled.Add<FakeAdditionalAudience>("Workshop");
    enabled.Add<FakeAdditionalAudience>("Development");
    enabled.Add<FakeAdditionalAudience>("Supplier");

    // Each case holds the address of the engine's list pointer and of its counter, so one loop can
    // install the list and watch the requests for either getter.
    struct Case {
        const char* location;
        std::function<asam::IMCDDbAdditionalAudiences*()> get;
        OdxNamedList** engineList;
        FakeNamedList* list;
        std::atomic<int>* asked;
        std::vector<std::string> names;
    };
    // The order matters after the loop: the disabled case runs first, so built[0] is the disabled
    // collection and the final counter check covers the whole second case.
    const std::vector<Case> cases = {
        {kDisabledLocation, [&] { return primitive.GetDbDisabledAdditionalAudiences(); }, &engine.disabled, &disabled,
         &engine.asked.disabled, {"Workshop"}},
        {kOtherLocation, [&] { return primitive.GetDbOtherAdditionalAudiences(); }, &engine.enabled, &enabled,
         &engine.asked.enabled, {"Development", "Supplier"}},
    };
    std::vector<asam::IMCDDbAdditionalAudiences*> built;
    for (const Case& one : cases) {
        SCOPED_TRACE(one.location);
        // Three failures follow one another: no list, a throwing engine, and a list that cannot be
        // counted. All end in the same error, and none is remembered, since the getter succeeds
        // once they are cleared.
        EXPECT_MCD_ERROR(one.get(), 0xE017, kDatabase, one.location);
        engine.fail = true;
        EXPECT_MCD_ERROR(one.get(), 0xE017, kDatabase, one.location);
        engine.fail = false;
        *one.engineList = one.list;
        one.list->failCount = true;
        EXPECT_MCD_ERROR(one.get(), 0xE017, kDatabase, one.location);
        one.list->failCount = false;

        asam::IMCDDbAdditionalAudiences* audiences = one.get();
        ASSERT_NE(audiences, nullptr);
        EXPECT_EQ(audiences->GetObjectType(), 3502u);
        EXPECT_EQ(NamesOf(audiences), one.names);
        // The counter is noted once the collection is built. The second call must return the same
        // object without asking the engine.
        const int asked = *one.asked;
        EXPECT_EQ(one.get(), audiences);
        EXPECT_EQ(*one.asked, asked);
        built.push_back(audiences);
    }
    EXPECT_NE(built[0], built[1]);
    // Four is one request for each of the three failures plus the one that built the collection.
    // The second case, which ran afterwards, added none.
    EXPECT_EQ(engine.asked.disabled, 4) << "the other audiences never read the disabled list";
}

TEST_F(DbDataPrimitiveTest, BothAudienceCollectionsAreDistinctOverOneEngineList)
{
    // Sharing one engine list must not make the getters share a collection. Each keeps its own
    // child, though both list the same names.
    FakeNamedList same;
    same.Add<FakeAdditionalAudience>("Workshop");
    engine.disabled = &same;
    engine.enabled = &same;
    asam::IMCDDbAdditionalAudiences* disabled = primitive.GetDbDisabledAdditionalAudiences();
    asam::IMCDDbAdditionalAudiences* other = primitive.GetDbOtherAdditionalAudiences();
    EXPECT_NE(disabled, other);
    EXPECT_EQ(NamesOf(disabled), NamesOf(other));
}

TEST(DbAdditionalAudiences, ItemsAreFoundByNameAndAnswerTheEngineNames)
{
    FakeNamedList list;
    list.Add<FakeAdditionalAudience>("Workshop");
    auto audiences = MakeDbCollection<CMCDDbAdditionalAudiences>(&list);
    asam::IMCDDbAdditionalAudience* workshop = audiences->GetItemByName("Workshop");
    ASSERT_NE(workshop, nullptr);
    EXPECT_EQ(workshop->GetObjectType(), 3501u);
    EXPECT_EQ(ShortNameOf(workshop), "Workshop");
    char text[125];
    workshop->GetLongName(text);
    EXPECT_STREQ(text, "long Workshop");
    // The item built through its name is found again by its position, so both ways share one
    // cache.
    EXPECT_EQ(audiences->GetItemByIndex(1), workshop);

    const char location[] = "MCDDbAdditionalAudiences::GetItemByName";
    EXPECT_MCD_ERROR(audiences->GetItemByName("Nobody"), 0xC020, kParameterization, location);
    EXPECT_MCD_ERROR(audiences->GetItemByName(""), 0xC020, kParameterization, location);
    // The list holds one name, so 2 is the first position out of range.
    EXPECT_MCD_ERROR(audiences->GetItemByIndex(2), 0xC01F, kParameterization,
                     "MCDDbAdditionalAudiences::GetItemByIndex");
}

TEST_F(DbDataPrimitiveTest, EngineTextIsCutToTheCallersNameBuffer)
{
    // The first 125 bytes are the name buffer the operation may fill; the eight behind it serve as
    // a guard.
    char buffer[125 + 8];
    std::memset(buffer, '#', sizeof buffer);
    primitive.GetEngineText(buffer, 3, -4);
    // The engine's text repeats both numbers, which shows that they arrive in order and that the
    // negative one keeps its sign.
    EXPECT_STREQ(buffer, "text:3:-4");

    engine.text = std::string(300, 'L');
    std::memset(buffer, '#', sizeof buffer);
    primitive.GetEngineText(buffer, 1, 2);
    // Of the 300 characters 124 are kept. The terminating zero takes index 124, so the guard check
    // below starts at 125.
    EXPECT_EQ(std::strlen(buffer), 124u);
    for (std::size_t i = 125; i < sizeof buffer; ++i)
        EXPECT_EQ(buffer[i], '#') << "written past the buffer at " << i;

    // A null buffer is accepted quietly and nothing is written.
    EXPECT_NO_THROW(primitive.GetEngineText(nullptr, 1, 2));
    EXPECT_EQ(primitive.PassThroughE(), 605);
    EXPECT_EQ(primitive.PassThroughF(), 606);
    engine.fail = true;
    EXPECT_THROW(primitive.GetEngineText(buffer, 1, 2), CBaseException);
    EXPECT_THROW(primitive.PassThroughF(), CBaseException);
}

namespace {

// A location-style collection of data primitives that records what it registers.
struct DbDataPrimitivesTest : ::testing::Test {
    CDataMediator mediator;
    FakeNamedList list;
    FakeDiagComPrimitive readVinService{"ReadVin"}, resetService{"Reset"};
    // These two pointers are borrowed: the list keeps the elements, and the tests use the pointers
    // to switch failures on and to compare addresses.
    FakeDataPrimitive* readVin = nullptr;
    FakeDataPrimitive* reset = nullptr;
    boost::shared_ptr<CMCDDbDataPrimitives> primitives;
    std::vector<ASAM_MCD_Memory> registered;

    void SetUp() override
    {
        readVin = list.Add<FakeDataPrimitive>("ReadVin");
        reset = list.Add<FakeDataPrimitive>("Reset");
        readVin->primitive = &readVinService;
        reset->primitive = &resetService;
        primitives = MakeDbCollection<CMCDDbDataPrimitives>(&list);
        primitives->SetItemContext(&mediator);
        // The callback has to be set before the first look-up, because an item is reported when it
        // is built. It writes into the fixture, which outlives the tests' use of the collection.
        primitives->SetRegistration([this](ASAM_MCD_Memory record) { registered.push_back(record); },
                                    ASAM_MCD_Memory::kDbDataPrimitive);
    }
};

const char kItemByName[] = "MCDDbDataPrimitives::GetItemByName";

}  // namespace

TEST_F(DbDataPrimitivesTest, ANewDataPrimitiveIsBoundGivenTheMediatorAndRegistered)
{
    EXPECT_EQ(primitives->GetObjectType(), 3234u);
    EXPECT_EQ(NamesOf(primitives.get()), (std::vector<std::string>{"ReadVin", "Reset"}));
    // The interface does not offer the binding, the inner primitive or the mediator, so the test
    // casts to the class the collection builds.
    auto* item = static_cast<CMCDDbDataPrimitive*>(primitives->GetItemByName("Reset"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->EngineElementOf(), reset);
    EXPECT_EQ(item->InnerPrimitive()->EngineElementOf(), &resetService);
    EXPECT_EQ(item->Mediator(), &mediator);
    EXPECT_EQ(item->InnerPrimitive()->Mediator(), &mediator);

    // This stops the test if nothing was reported, because the lines below read the first record.
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].kind, 4);
    EXPECT_EQ(registered[0].id, 0);
    // The record names the new item but carries no pointer to it.
    EXPECT_EQ(registered[0].object, nullptr);
    EXPECT_EQ(registered[0].runtimeName, "Reset");
    EXPECT_EQ(registered[0].dbShortName, "Reset");
    EXPECT_EQ(registered[0].names, std::vector<std::string>{"Reset"});

    const int asked = list.itemCalls;
    EXPECT_EQ(primitives->GetItemByName("Reset"), item);
    EXPECT_EQ(primitives->GetItemByIndex(2), item);
    EXPECT_EQ(list.itemCalls, asked);
    EXPECT_EQ(registered.size(), 1u) << "a cached item is not registered again";
}

TEST_F(DbDataPrimitivesTest, FailedLookUpsCacheAndRegisterNothing)
{
    EXPECT_MCD_ERROR(primitives->GetItemByName(""), 0xC020, kParameterization, kItemByName);
    EXPECT_MCD_ERROR(primitives->GetItemByName("Unknown"), 0xC020, kParameterization, kItemByName);
    // Binding fails when the engine cannot answer the primitive part.
    readVin->fail = true;
    // The element itself is found here, but it cannot be bound. The caller sees the same 0xC020 as
    // for an unknown name, not the engine's own exception.
    EXPECT_MCD_ERROR(primitives->GetItemByName("ReadVin"), 0xC020, kParameterization, kItemByName);
    // Position 1 is valid, so the index step hands over to the look-up by name and the error
    // carries that location.
    EXPECT_MCD_ERROR(primitives->GetItemByIndex(1), 0xC020, kParameterization, kItemByName);
    EXPECT_MCD_ERROR(primitives->GetItemByIndex(0), 0xC01F, kParameterization, "MCDDbDataPrimitives::GetItemByIndex");
    EXPECT_MCD_ERROR(primitives->GetItemByIndex(3), 0xC01F, kParameterization, "MCDDbDataPrimitives::GetItemByIndex");
    EXPECT_TRUE(registered.empty());

    readVin->fail = false;
    asam::IMCDDbDataPrimitive* built = primitives->GetItemByIndex(1);
    EXPECT_EQ(ShortNameOf(built), "ReadVin");
    // One record in total: the failed attempts reported nothing, and the item that was finally
    // built is reported once.
    EXPECT_EQ(registered.size(), 1u);
}

TEST_F(DbDataPrimitivesTest, RemovalAlwaysReleasesAndTheNextLookUpBuildsAgain)
{
    asam::IMCDDbDataPrimitive* first = primitives->GetItemByName("ReadVin");
    primitives->RemoveItemByName("ReadVin");
    // The release reaches the engine even for an item that was never fetched. The vehicle
    // information collection differs: it leaves the engine alone in that case.
    primitives->RemoveItemByName("Reset");  // never built
    EXPECT_EQ(list.released, (std::vector<std::string>{"ReadVin", "Reset"}));
    EXPECT_EQ(first->GetObjectType(), 3202u) << "a removed item stays usable through held pointers";

    // The removed item is still alive, so the new one cannot have taken over its address and
    // comparing the pointers is meaningful.
    asam::IMCDDbDataPrimitive* again = primitives->GetItemByName("ReadVin");
    EXPECT_NE(again, first);
    EXPECT_EQ(NamesOf(primitives.get()).size(), 2u) << "the name index is not changed";

    // Removal raises nothing even while the engine list is set to fail its items.
    list.failItems = true;
    EXPECT_NO_THROW(primitives->RemoveItemByName("ReadVin"));
}

TEST_F(DbDataPrimitivesTest, TheMediatorsCollectionIsAnotherOneAndRegistersNothing)
{
    // The mediator makes its own collection for the key over the same engine list, so one element
    // can have two separate wrappers.
    asam::IMCDDbDataPrimitives* shared = mediator.GetDbDataPrimitives("DP-KEY", &list);
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(shared, primitives.get());
    auto* viaMediator = static_cast<CMCDDbDataPrimitive*>(shared->GetItemByName("ReadVin"));
    asam::IMCDDbDataPrimitive* viaLocation = primitives->GetItemByName("ReadVin");
    // The cast brings both sides to the interface type before the addresses are compared.
    EXPECT_NE(static_cast<asam::IMCDDbDataPrimitive*>(viaMediator), viaLocation);
    EXPECT_EQ(viaMediator->Mediator(), &mediator);
    EXPECT_EQ(viaMediator->InnerPrimitive()->EngineElementOf(), &readVinService);
    // Two items were built over the same element, but only one record arrived, since the callback
    // was set on one collection alone.
    EXPECT_EQ(registered.size(), 1u) << "only the location-style collection registers";
}
