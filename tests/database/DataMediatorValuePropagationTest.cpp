// Propagation between runtime parameters: sources bound to the mediator, targets entered by key
// and link text, the values handed over, and participants that are destroyed while registered.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DataMediatorValueSupport.h"
#include "database/DbLocation.h"

using mediatortest::Collection;
using mediatortest::Participant;
using namespace testsupport;  // parameter-type codes

namespace {

struct Propagation : ::testing::Test {
    CDataMediator mediator;
};

// Registering binds the mediator's handler to the parameter. For other parameter types the call is
// harmless and leaves the callback empty.
TEST_F(Propagation, OnlyLengthAndTableKeysBecomeRequestSources)
{
    const struct {
        std::uint32_t type;
        bool bound;
    } cases[] = {{kLengthKey, true}, {kTableKey, true}, {kValue, false}, {kTableStruct, false}, {kSystem, false}};
    for (const auto& c : cases) {
        Participant p(&mediator, c.type, 11, "key", "link");
        mediator.RegisterRequestSource(&p);
        EXPECT_EQ(p.callback != nullptr, c.bound) << std::hex << c.type;
        if (c.bound) {
            // The mediator travels as user data because the handler is a static function and has
            // no other way to find it.
            EXPECT_EQ(p.userData, &mediator);
            EXPECT_EQ(p.callback, &CDataMediator::OnRequestValueChanged);
        }
    }
}

// A value finds its target through two texts: the key, which both parameters share, and the
// source's link text, under which the target was entered. The source kind is passed along
// unchanged.
TEST_F(Propagation, ARequestSourceHandsItsValueAndKindToItsTarget)
{
    Participant source(&mediator, kTableKey, 11, "key", "selector");
    source.kind = kSourceKindStructureKey;
    Participant target(&mediator, kTableStruct, 11, "key", "structure");
    // Entered under the same link text but with another key, so it must stay silent.
    Participant otherKey(&mediator, kValue, 11, "another key", "x");
    mediator.RegisterRequestSource(&source);
    mediator.RegisterRequestTarget(&target, "selector");
    mediator.RegisterRequestTarget(&otherKey, "selector");

    source.ReceiveValue("7");
    ASSERT_EQ(target.received.size(), 1u);
    EXPECT_EQ(target.received[0].record.Phy, "7");
    // The record carries the link text of the source, not the target's own "structure".
    EXPECT_EQ(target.received[0].record.LookupText, "selector");
    EXPECT_EQ(target.received[0].kind, kSourceKindStructureKey);
    EXPECT_TRUE(otherKey.received.empty());

    // A source whose link text has no target reaches nobody.
    Participant lonely(&mediator, kLengthKey, 11, "key", "unlinked");
    mediator.RegisterRequestSource(&lonely);
    lonely.ReceiveValue("1");
    EXPECT_EQ(target.received.size(), 1u);
}

// Requests and responses resolve a duplicate registration in opposite ways: the first request
// target keeps its place, while a later response target replaces the earlier one.
TEST_F(Propagation, TheFirstRequestTargetStaysAndTheLastResponseTargetWins)
{
    Participant first(&mediator, kValue, 11, "key", "a"), second(&mediator, kValue, 11, "key", "b");
    Participant source(&mediator, kLengthKey, 11, "key", "len");
    mediator.RegisterRequestSource(&source);
    mediator.RegisterRequestTarget(&first, "len");
    mediator.RegisterRequestTarget(&second, "len");
    source.ReceiveValue("2");
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_TRUE(second.received.empty());

    Participant firstResponse(&mediator, kValue, 11, "rkey", "a"), secondResponse(&mediator, kValue, 11, "rkey", "b");
    Participant responseSource(&mediator, kLengthKey, 11, "rkey", "len");
    mediator.RegisterResponseSource(&responseSource);
    mediator.RegisterResponseTarget(&firstResponse, "len");
    mediator.RegisterResponseTarget(&secondResponse, "len");
    responseSource.ReceiveValue("3");
    EXPECT_TRUE(firstResponse.received.empty());
    EXPECT_EQ(secondResponse.received.size(), 1u);
}

// Length and table keys are refused as targets, with one exception: if their database data type is
// multiplexer or referenced data, they may still be response targets.
TEST_F(Propagation, WhichParametersMayBeTargets)
{
    const struct {
        std::uint32_t type;
        std::uint32_t dbDataType;
        bool requestTarget;
        bool responseTarget;
    } cases[] = {
        {kValue, 11, true, true},
        {kLengthKey, 11, false, false},
        {kTableKey, 11, false, false},
        {kLengthKey, kMediatorMultiplexerData, false, true},
        {kTableKey, kMediatorReferencedData, false, true},
    };
    for (const auto& c : cases) {
        // A fresh mediator for each row keeps the targets of earlier rows out of the result.
        CDataMediator fresh;
        Participant target(&fresh, c.type, c.dbDataType, "key", "t");
        Participant source(&fresh, kLengthKey, 11, "key", "len");
        fresh.RegisterRequestTarget(&target, "len");
        fresh.RegisterResponseTarget(&target, "len");
        // The handler is called directly, so the source needs no registration and the row tests
        // the target side alone.
        CDataMediator::OnRequestValueChanged(&fresh, source.record, 0);
        // Both directions deliver into the same list; the size after the request is subtracted to
        // count the response deliveries.
        const std::size_t afterRequest = target.received.size();
        CDataMediator::OnResponseValueChanged(&fresh, source.record, 0);
        EXPECT_EQ(afterRequest, c.requestTarget ? 1u : 0u) << std::hex << c.type << " " << c.dbDataType;
        EXPECT_EQ(target.received.size() - afterRequest, c.responseTarget ? 1u : 0u)
            << std::hex << c.type << " " << c.dbDataType;
    }
}

// A response multiplexer is not bound itself. The last item of the collection that owns it is
// bound in its place and takes over the multiplexer's link text, so targets entered under "mux
// link" receive that item's values.
TEST_F(Propagation, AResponseMultiplexerBindsTheLastItemOfItsCollection)
{
    Collection siblings;
    Participant earlier(&mediator, kValue, 11, "key", "earlier"), last(&mediator, kValue, 11, "key", "switch");
    Participant mux(&mediator, kValue, 16, "key", "mux link");
    mux.runtimeDataType = kMediatorMultiplexerData;
    siblings.items = {&earlier, &last};
    mux.owner = &siblings;
    // Set before the registration to show that binding replaces the link text in the record and
    // leaves the value as it was.
    last.record.Phy = "kept";

    mediator.RegisterResponseSource(&mux);
    EXPECT_EQ(mux.callback, nullptr);
    EXPECT_EQ(earlier.callback, nullptr);
    EXPECT_EQ(last.callback, &CDataMediator::OnResponseValueChanged);
    EXPECT_EQ(last.taken, 1);
    EXPECT_EQ(last.record.LookupText, "mux link");  // reports under the multiplexer's link text
    EXPECT_EQ(last.record.Phy, "kept");

    Participant target(&mediator, kValue, 11, "key", "case");
    mediator.RegisterResponseTarget(&target, "mux link");
    last.ReceiveValue("3");
    ASSERT_EQ(target.received.size(), 1u);
    EXPECT_EQ(target.received[0].record.Phy, "3");
}

// Each case lacks what the binding needs: an item in the collection, a collection at all, a
// referenced parameter, or a data type that allows it. None of them is an error, and a null
// parameter is accepted too.
TEST_F(Propagation, AResponseSourceWithoutAnItemOrReferenceBindsNothing)
{
    Collection empty;
    Participant mux(&mediator, kValue, 16, "key", "m");
    mux.runtimeDataType = kMediatorMultiplexerData;
    mux.owner = &empty;
    mediator.RegisterResponseSource(&mux);
    EXPECT_EQ(mux.callback, nullptr);

    Participant noOwner(&mediator, kValue, 16, "key", "m");
    noOwner.runtimeDataType = kMediatorMultiplexerData;
    mediator.RegisterResponseSource(&noOwner);
    EXPECT_EQ(noOwner.callback, nullptr);

    Participant byName(&mediator, kValue, 24, "key", "d");
    byName.runtimeDataType = kMediatorReferencedData;
    mediator.RegisterResponseSource(&byName);
    EXPECT_EQ(byName.callback, nullptr);

    Participant plain(&mediator, kValue, 11, "key", "p");
    mediator.RegisterResponseSource(&plain);
    EXPECT_EQ(plain.callback, nullptr);
    mediator.RegisterResponseSource(nullptr);
}

// The callback goes to the referenced parameter, which then reports under the link text of the
// parameter that refers to it.
TEST_F(Propagation, AParameterChosenByATroubleCodeBindsTheParameterItNames)
{
    Participant named(&mediator, kValue, 20, "key", "dtc");
    Participant chosen(&mediator, kValue, 24, "key", "chosen link");
    chosen.runtimeDataType = kMediatorReferencedData;
    chosen.referenced = &named;
    mediator.RegisterResponseSource(&chosen);
    EXPECT_EQ(named.callback, &CDataMediator::OnResponseValueChanged);
    EXPECT_EQ(named.record.LookupText, "chosen link");
}

// A target of data type 24 may be registered after its referenced parameter already has a value,
// so that value is delivered during the registration. This happens only if the key already has a
// target: "link1" opens the key and gets nothing, "link2" gets "123456" at once.
TEST_F(Propagation, AReferencingTargetReceivesTheReferencedValueAtOnceWhenTheKeyHasTargets)
{
    Participant named(&mediator, kValue, 20, "key", "dtc");
    named.record.Phy = "123456";
    Participant firstTarget(&mediator, kValue, 24, "key", "t1");
    firstTarget.referenced = &named;
    mediator.RegisterResponseTarget(&firstTarget, "link1");
    EXPECT_TRUE(firstTarget.received.empty());  // the key had no target before

    Participant secondTarget(&mediator, kValue, 24, "key", "t2");
    secondTarget.referenced = &named;
    mediator.RegisterResponseTarget(&secondTarget, "link2");
    ASSERT_EQ(secondTarget.received.size(), 1u);
    EXPECT_EQ(secondTarget.received[0].record.Phy, "123456");
    // The delivered record carries the link text of the registration, while the referenced
    // parameter's own record, checked below, keeps "dtc".
    EXPECT_EQ(secondTarget.received[0].record.LookupText, "link2");
    EXPECT_EQ(secondTarget.received[0].kind, kSourceKindReferenced);
    EXPECT_EQ(named.record.LookupText, "dtc");  // the referenced record itself is unchanged

    Participant plain(&mediator, kValue, 11, "key", "t3");
    plain.referenced = &named;
    mediator.RegisterResponseTarget(&plain, "link3");
    EXPECT_TRUE(plain.received.empty());  // only data type 24 receives at once
}

// Both keys use the link text "len", so the test would fail if removal went by link text instead
// of by key.
TEST_F(Propagation, RemoveKeyDropsTheTargetsOfThatKeyOnly)
{
    Participant source(&mediator, kLengthKey, 11, "key", "len"), other(&mediator, kLengthKey, 11, "other", "len");
    Participant target(&mediator, kValue, 11, "key", "t"), otherTarget(&mediator, kValue, 11, "other", "t");
    for (Participant* s : {&source, &other})
        mediator.RegisterResponseSource(s);
    mediator.RegisterResponseTarget(&target, "len");
    mediator.RegisterResponseTarget(&otherTarget, "len");
    mediator.RemoveKey("key");
    source.ReceiveValue("1");
    other.ReceiveValue("1");
    EXPECT_TRUE(target.received.empty());
    EXPECT_EQ(otherTarget.received.size(), 1u);
    EXPECT_EQ(source.callback, &CDataMediator::OnResponseValueChanged);  // sources stay bound
}

// The user data may be null, and the handler has to return before using it. Nothing is returned,
// so the test passes by not crashing.
TEST_F(Propagation, ACallbackWithoutMediatorDoesNothing)
{
    MatchParamInfo record;
    CDataMediator::OnRequestValueChanged(nullptr, record, 0);
    CDataMediator::OnResponseValueChanged(nullptr, record, 0);
}

// A participant destroyed while registered withdraws itself: no record ever reaches it, and the
// parameter that takes its place is entered even under the first-registration rule.
TEST_F(Propagation, DestroyedTargetsAreNeverReached)
{
    Participant requestSource(&mediator, kLengthKey, 11, "key", "len");
    Participant responseSource(&mediator, kLengthKey, 11, "rkey", "len");
    mediator.RegisterRequestSource(&requestSource);
    mediator.RegisterResponseSource(&responseSource);
    auto requestTarget = std::make_unique<Participant>(&mediator, kValue, 11, "key", "child");
    auto responseTarget = std::make_unique<Participant>(&mediator, kValue, 11, "rkey", "child");
    // Shares the key of the destroyed request target but has its own link text, to check later
    // that only the destroyed target's entry was removed.
    Participant survivor(&mediator, kValue, 11, "key", "survivor");
    mediator.RegisterRequestTarget(requestTarget.get(), "len");
    mediator.RegisterResponseTarget(responseTarget.get(), "len");
    mediator.RegisterRequestTarget(&survivor, "other");
    // Destruction alone has to remove the entries; the test makes no call to unregister them.
    requestTarget.reset();
    responseTarget.reset();

    requestSource.ReceiveValue("1");   // under the address sanitizer a stale entry would fault here
    responseSource.ReceiveValue("1");

    // Request targets keep the first registration, so this one can only be entered if the
    // destroyed target's entry is really gone. Receiving "2" proves it.
    Participant rebuilt(&mediator, kValue, 11, "key", "child");
    mediator.RegisterRequestTarget(&rebuilt, "len");
    requestSource.ReceiveValue("2");
    ASSERT_EQ(rebuilt.received.size(), 1u);
    EXPECT_EQ(rebuilt.received[0].record.Phy, "2");

    Participant other(&mediator, kTableKey, 11, "key", "other");
    mediator.RegisterRequestSource(&other);
    other.ReceiveValue("3");
    EXPECT_EQ(survivor.received.size(), 1u);  // other entries stay
}

// Delivery must cope with the target table changing underneath it: while one target handles the
// value, its callback removes an entry and adds another under the same key.
TEST_F(Propagation, ATargetMayDestroyOtherTargetsWhileItReceives)
{
    Participant source(&mediator, kTableKey, 11, "key", "selector");
    Participant structure(&mediator, kTableStruct, 11, "key", "structure");
    auto child = std::make_unique<Participant>(&mediator, kValue, 11, "key", "child");
    mediator.RegisterRequestSource(&source);
    mediator.RegisterRequestTarget(&structure, "selector");
    mediator.RegisterRequestTarget(child.get(), "child link");
    // Receiving the key rebuilds the structure's children: the old child goes, a new one comes.
    std::unique_ptr<Participant> replacement;
    structure.onApply = [&] {
        // The old child must go first. Both use "child link", and a first request target still in
        // place would keep the replacement out.
        child.reset();
        replacement = std::make_unique<Participant>(&mediator, kValue, 11, "key", "child");
        mediator.RegisterRequestTarget(replacement.get(), "child link");
    };
    source.ReceiveValue("1");
    ASSERT_NE(replacement, nullptr);

    // A second source with the child's link text shows that the entry made during the delivery is
    // present and leads to the replacement.
    Participant childSource(&mediator, kLengthKey, 11, "key", "child link");
    mediator.RegisterRequestSource(&childSource);
    childSource.ReceiveValue("8");
    EXPECT_EQ(replacement->received.size(), 1u);
}

// A location creates its own mediator and registers itself there; a mediator created alone has no
// location, so callers of GetLocation() must expect null.
TEST(DataMediatorLocation, TheMediatorKnowsTheLocationThatOwnsIt)
{
    CMCDDbLocation location;
    ASSERT_NE(location.Mediator(), nullptr);
    EXPECT_EQ(location.Mediator()->GetLocation(), &location);
    CDataMediator alone;
    EXPECT_EQ(alone.GetLocation(), nullptr);
}

}  // namespace
