// The shared conventions of the database wrappers, over a hand-made engine list: the named
// collection's five operations and their errors, removal by name, the element's name
// operations, and the lazy child getter.

#include <string>

#include <gtest/gtest.h>

#include "database/DbLazyChild.h"
#include "database/DbVehicleInformation.h"
#include "support/ErrorExpect.h"
#include "support/FakeEngine.h"
#include "support/SystemFixture.h"

using testsupport::FakeNamedList;
using testsupport::FakeVehicleInfo;
using testsupport::NamesOf;
using testsupport::ShortNameOf;

namespace {

// Expected error locations are this text plus "::" and the operation, so a failed look-up by
// position is expected as "MCDDbVehicleInformations::GetItemByIndex".
const char kCollection[] = "MCDDbVehicleInformations";

// Make() hands the collection the addresses of both members. The tests keep their collections in
// locals, so those are gone before the list and the registry are destroyed.
struct DbNamedCollectionTest : ::testing::Test {
    FakeNamedList list;
    CFreeHelper registry;

    boost::shared_ptr<CMCDDbVehicleInformations> Make()
    {
        // The count and the names are read from the engine list during this call, so a test must
        // add its elements and set its failure switches before Make().
        auto collection = MakeDbCollection<CMCDDbVehicleInformations>(&list);
        collection->SetItemContext(&registry);
        return collection;
    }
};

}  // namespace

TEST_F(DbNamedCollectionTest, NamesCountsAndItemsByIndexAndName)
{
    list.Add<FakeVehicleInfo>("First");
    list.Add<FakeVehicleInfo>("Second");
    auto collection = Make();
    EXPECT_EQ(collection->GetObjectType(), 1041u);
    EXPECT_EQ(collection->GetCount(), 2u);
    EXPECT_EQ(NamesOf(collection.get()), (std::vector<std::string>{"First", "Second"}));

    asam::IMCDDbVehicleInformation* first = collection->GetItemByIndex(1);
    EXPECT_EQ(ShortNameOf(first), "First");
    // The counter is noted after the first fetch. The look-up by name must then be answered from
    // the item built by position, without another engine call.
    const int asked = list.itemCalls;
    EXPECT_EQ(collection->GetItemByName("First"), first);
    EXPECT_EQ(list.itemCalls, asked);
    EXPECT_EQ(first->GetObjectType(), 1040u);
    char text[125];
    first->GetLongName(text);
    EXPECT_STREQ(text, "long First");
    first->GetDescription(text);
    EXPECT_STREQ(text, "description of First");

    // The count is asked of the engine on every call.
    const int counted = list.countCalls;
    // The results are dropped on purpose: only the engine's counter matters, and two calls must
    // raise it by exactly two.
    collection->GetCount();
    collection->GetCount();
    EXPECT_EQ(list.countCalls, counted + 2);
}

TEST_F(DbNamedCollectionTest, ErrorsOfTheCollectionOperations)
{
    list.Add<FakeVehicleInfo>("First");
    list.names.push_back("Unknown");  // listed, but the engine has no element for it
    auto collection = Make();

    // Positions run from 1 to the number of names, here 2. So 0 and 3 are the nearest values
    // outside, and the index operation refuses both itself.
    EXPECT_MCD_ERROR(collection->GetItemByIndex(0), 0xC01F, "ParameterizationException",
                     std::string(kCollection) + "::GetItemByIndex");
    EXPECT_MCD_ERROR(collection->GetItemByIndex(3), 0xC01F, "ParameterizationException",
                     std::string(kCollection) + "::GetItemByIndex");
    // Position 2 is in range, so the index step succeeds and yields "Unknown". The look-up by name
    // then fails, which is why the error carries the location and code of GetItemByName although
    // GetItemByIndex was called.
    EXPECT_MCD_ERROR(collection->GetItemByIndex(2), 0xC020, "ParameterizationException",
                     std::string(kCollection) + "::GetItemByName");
    EXPECT_MCD_ERROR(collection->GetItemByName(""), 0xC020, "ParameterizationException",
                     std::string(kCollection) + "::GetItemByName");
    EXPECT_MCD_ERROR(collection->GetItemByName("Nobody"), 0xC020, "ParameterizationException",
                     std::string(kCollection) + "::GetItemByName");
    // "First" has not been fetched yet, so this look-up has to reach the engine. A cached item
    // would hide the failure.
    list.failItems = true;
    EXPECT_MCD_ERROR(collection->GetItemByName("First"), 0xC020, "ParameterizationException",
                     std::string(kCollection) + "::GetItemByName");
    list.failItems = false;
    // The failed attempt left nothing behind: the same name is found as soon as the engine answers
    // again.
    EXPECT_EQ(ShortNameOf(collection->GetItemByName("First")), "First");

    list.failCount = true;
    EXPECT_MCD_ERROR(collection->GetCount(), 0xD065, "ParameterizationException",
                     std::string(kCollection) + "::GetCount");

    // The cast holds because Add created the element under this name as a FakeVehicleInfo. The
    // failure is switched on in the element rather than the list, so fetching the item still works
    // and only its name operations fail.
    auto* element = static_cast<FakeVehicleInfo*>(list.elements["First"].get());
    element->failNames = true;
    asam::IMCDDbVehicleInformation* item = collection->GetItemByName("First");
    char text[125];
    // The three name operations share one signature, so pointers to them fit in one list and a
    // single loop covers them.
    for (auto call : {&asam::IMCDDbVehicleInformation::GetShortName, &asam::IMCDDbVehicleInformation::GetLongName,
                      &asam::IMCDDbVehicleInformation::GetDescription}) {
        testsupport::RaisedError raised = testsupport::Capture([&] { (item->*call)(text); });
        EXPECT_EQ(raised.code, 0xD065u);
        EXPECT_EQ(raised.kind, "ProgramViolationException");
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // "starts with". The end of the location differs for each of the three operations.
        EXPECT_EQ(raised.location.rfind("MCDDbVehicleInformation::Get", 0), 0u) << raised.location;
    }
}

TEST_F(DbNamedCollectionTest, EmptyListsAndFailedNameFilling)
{
    auto empty = Make();
    EXPECT_EQ(empty->GetCount(), 0u);
    EXPECT_TRUE(NamesOf(empty.get()).empty());
    // With no names there is no valid position at all, so even 1 is out of range.
    EXPECT_MCD_ERROR(empty->GetItemByIndex(1), 0xC01F, "ParameterizationException",
                     std::string(kCollection) + "::GetItemByIndex");

    list.Add<FakeVehicleInfo>("First");
    // A failure while the names are read does not stop the collection from being made; it only
    // leaves the name index empty. Clearing the switch afterwards shows that the index is not
    // filled later by itself.
    list.failNames = true;
    auto unnamed = Make();
    list.failNames = false;
    EXPECT_EQ(unnamed->GetCount(), 1u);
    // The sentinel text shows that GetNames writes nothing for an empty index, not even an empty
    // string.
    NameSlot slot = "untouched";
    unnamed->GetNames(&slot);
    EXPECT_STREQ(slot, "untouched");
    // The range check goes by the name index and not by the count: the count is 1 here, yet
    // position 1 is refused.
    EXPECT_MCD_ERROR(unnamed->GetItemByIndex(1), 0xC01F, "ParameterizationException",
                     std::string(kCollection) + "::GetItemByIndex");
    // A look-up by name does not depend on the name index, so the element can still be reached.
    EXPECT_EQ(ShortNameOf(unnamed->GetItemByName("First")), "First");

    // A failing count while the collection is made reaches its creator.
    list.failCount = true;
    EXPECT_MCD_ERROR(Make(), 0xD065, "ParameterizationException", std::string(kCollection) + "::GetCount");
}

TEST_F(DbNamedCollectionTest, NamesLongerThanTheClientSlotAreCut)
{
    // At 128 characters the name is longer than the 124 that a client slot keeps besides its
    // terminating zero.
    const std::string longName(128, 'n');
    list.Add<FakeVehicleInfo>(longName);
    list.Add<FakeVehicleInfo>("Next");
    auto collection = Make();
    // The guard lies directly behind the slots, as char arrays need no padding, so a write past
    // the second slot would change it.
    struct {
        NameSlot slots[2];
        char guard[8];
    } out;
    // Filling with a character other than zero also exposes a missing terminator, because the text
    // read back would then run on.
    std::memset(&out, '#', sizeof out);
    collection->GetNames(out.slots);
    EXPECT_EQ(std::string(out.slots[0]), longName.substr(0, 124));
    EXPECT_STREQ(out.slots[1], "Next");
    EXPECT_EQ(std::string(out.guard, 8), std::string(8, '#'));
    // Only the client's copy is cut. The index keeps all 128 characters, so the position and the
    // full name lead to the same item.
    EXPECT_EQ(collection->GetItemByIndex(1), collection->GetItemByName(longName));
}

TEST_F(DbNamedCollectionTest, RemovalDropsTheCachedItemAndReleasesTheEngineElement)
{
    list.Add<FakeVehicleInfo>("First");
    auto collection = Make();
    collection->RemoveItemByName("First");  // never fetched: the engine is not asked
    EXPECT_TRUE(list.released.empty());
    collection->GetItemByName("First");
    collection->RemoveItemByName("First");
    EXPECT_EQ(list.released, std::vector<std::string>{"First"});
    // Removal drops the built item but leaves the name listed, so a later look-up can build it
    // again.
    EXPECT_EQ(NamesOf(collection.get()), std::vector<std::string>{"First"});
    EXPECT_EQ(ShortNameOf(collection->GetItemByName("First")), "First");
}

TEST(LazyChild, BuildsOnceAndRetriesAfterAFailure)
{
    FakeNamedList list;
    list.Add<FakeVehicleInfo>("Only");
    LazyChild<CMCDDbVehicleInformations> member;
    OdxNamedList* answer = nullptr;
    int asked = 0;
    // The getter reads `answer` by reference, so the test can change what the engine returns
    // between calls, while `asked` counts how often the engine is asked at all.
    auto get = [&](MissingChild missing) {
        return GetLazyChild(member, "MCDDbProject::GetDbVehicleInformations", missing, [&] {
            ++asked;
            return answer;
        });
    };
    // With no engine list the caller's choice decides the outcome: 0xE017, 0xE013, or a plain null
    // pointer without an error.
    EXPECT_MCD_ERROR(get(MissingChild::kConsistencyError), 0xE017, "DatabaseException",
                     "MCDDbProject::GetDbVehicleInformations");
    EXPECT_MCD_ERROR(get(MissingChild::kNotFoundError), 0xE013, "DatabaseException",
                     "MCDDbProject::GetDbVehicleInformations");
    EXPECT_EQ(get(MissingChild::kNull), nullptr);
    // Now a list exists but cannot be counted, so making the collection throws. That ends in
    // 0xE017 even for kNull, which covers only an absent list.
    list.failCount = true;
    answer = &list;
    EXPECT_MCD_ERROR(get(MissingChild::kNull), 0xE017, "DatabaseException",
                     "MCDDbProject::GetDbVehicleInformations");
    // The holder stays empty after a failed build; otherwise the next call would return a
    // half-made child instead of trying again.
    EXPECT_FALSE(member);
    list.failCount = false;
    CMCDDbVehicleInformations* built = get(MissingChild::kConsistencyError);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetCount(), 1u);
    const int before = asked;
    EXPECT_EQ(get(MissingChild::kConsistencyError), built);
    EXPECT_EQ(asked, before);
}

TEST_F(DbNamedCollectionTest, EveryWayToAnItemGivesTheSameObject)
{
    list.Add<FakeVehicleInfo>("Twice");
    list.Add<FakeVehicleInfo>("Other");
    list.names.push_back("Twice");  // the same name listed again at position 3
    auto collection = Make();
    EXPECT_EQ(NamesOf(collection.get()), (std::vector<std::string>{"Twice", "Other", "Twice"}));

    // The last position is asked first, so position 1 and the name must both find an item that was
    // built through position 3.
    asam::IMCDDbVehicleInformation* third = collection->GetItemByIndex(3);
    EXPECT_EQ(collection->GetItemByIndex(1), third);
    EXPECT_EQ(collection->GetItemByName("Twice"), third);
    EXPECT_NE(collection->GetItemByIndex(2), third);
    EXPECT_EQ(collection->GetItemByName("Other"), collection->GetItemByIndex(2));

    // Removed, the item is built anew on the next request however it is asked for.
    collection->RemoveItemByName("Twice");
    asam::IMCDDbVehicleInformation* rebuilt = collection->GetItemByIndex(3);
    EXPECT_EQ(ShortNameOf(rebuilt), "Twice");
    EXPECT_EQ(collection->GetItemByName("Twice"), rebuilt);
    EXPECT_EQ(collection->GetItemByIndex(1), rebuilt);
    // The name is listed twice but shares one item, so one removal makes one release.
    EXPECT_EQ(list.released, std::vector<std::string>{"Twice"});
    // The removed item stays usable beside the new one.
    EXPECT_NE(rebuilt, third);
    EXPECT_EQ(ShortNameOf(third), "Twice");
}

TEST_F(DbNamedCollectionTest, ItemsOutsideTheNameIndexAreCachedByName)
{
    list.Add<FakeVehicleInfo>("First");
    list.Add<FakeVehicleInfo>("Second");
    // With the names failing during Make(), the index stays empty and no position leads to these
    // items. Caching then has to work by name alone.
    list.failNames = true;
    auto unnamed = Make();
    list.failNames = false;

    asam::IMCDDbVehicleInformation* second = unnamed->GetItemByName("Second");
    const int asked = list.itemCalls;
    EXPECT_EQ(unnamed->GetItemByName("Second"), second);
    EXPECT_EQ(list.itemCalls, asked);
    EXPECT_NE(unnamed->GetItemByName("First"), second);

    unnamed->RemoveItemByName("Second");
    EXPECT_EQ(list.released, std::vector<std::string>{"Second"});
    EXPECT_EQ(ShortNameOf(unnamed->GetItemByName("Second")), "Second");
    // The two further engine calls are the first fetch of "First" and the rebuilding of "Second".
    // The repeated look-up of "Second" before the removal cost none.
    EXPECT_EQ(list.itemCalls, asked + 2);
}

TEST_F(DbNamedCollectionTest, ItemsKeepTheirPlacesAsTheIndexGrows)
{
    const auto name = [](int i) { return "Item" + std::to_string(i); };
    for (int i = 1; i <= 40; ++i)
        list.Add<FakeVehicleInfo>(name(i));
    auto collection = Make();
    // Built out of order, over several blocks of items.
    std::vector<asam::IMCDDbVehicleInformation*> built(41, nullptr);
    // This builds positions 40, 37, 34 and so on down to 1, fourteen items in all, and leaves gaps
    // for the next loop to fill.
    for (int i = 40; i >= 1; i -= 3)
        built[i] = collection->GetItemByIndex(i);
    for (int i = 1; i <= 40; ++i) {
        asam::IMCDDbVehicleInformation* item = collection->GetItemByIndex(i);
        // A null entry is a position the first pass skipped, so there is no earlier pointer to
        // compare. Entry 0 stays unused because positions start at 1.
        if (built[i])
            EXPECT_EQ(item, built[i]) << i;
        built[i] = item;
        EXPECT_EQ(ShortNameOf(item), name(i));
    }

    // The engine list grows and the index is read further: the items built stay where they were.
    for (int i = 41; i <= 100; ++i)
        list.Add<FakeVehicleInfo>(name(i));
    // The count follows the engine by itself, but positions are checked against the name index.
    // The index must be filled again before positions 41 to 100 can be used.
    collection->FillNameIndex();
    ASSERT_EQ(collection->GetCount(), 100u);
    // Going down from 100 builds the sixty new items first. If storing them moved the older ones,
    // the pointers noted for positions 1 to 40 would no longer match.
    for (int i = 100; i >= 1; --i) {
        asam::IMCDDbVehicleInformation* item = collection->GetItemByIndex(i);
        EXPECT_EQ(ShortNameOf(item), name(i));
        // Besides selecting the older items, this bound keeps the access inside `built`, which has
        // 41 entries.
        if (i <= 40)
            EXPECT_EQ(item, built[i]) << i;
        EXPECT_EQ(collection->GetItemByName(name(i)), item);
    }
}
