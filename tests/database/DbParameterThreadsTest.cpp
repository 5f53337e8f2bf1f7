// Several threads at once on the look-ups that lock: `GetItemByName` of the response, request
// and parameter collections, and the key parameter and structures by key of one parameter.
// Every thread must get the same objects, each built once.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbParameter.h"
#include "database/DbRequest.h"
#include "database/DbResponse.h"
#include "support/FakeParameterEngine.h"
#include "support/RunTogether.h"

using namespace testsupport;

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 50;

// Numbers the names from zero: the prefix "P" and a count of 3 give "P0", "P1" and "P2".
std::vector<std::string> Names(const std::string& prefix, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

}  // namespace

TEST(DbParameterThreads, CollectionLookUpsBuildEachItemOnce)
{
    CDataMediator mediator;
    const std::vector<std::string> names = Names("P", 6);

    FakeNamedList responseList, responseParameterList, requestParameterList, parameterList;
    for (const std::string& name : names) {
        // All responses share one parameter list, so the parameters of "P0" fetched below stand
        // for those of any other response.
        responseList.Add<FakeResponse>(name)->parameters = &responseParameterList;
        responseParameterList.Add<FakeResponseParameter>(name);
        requestParameterList.Add<FakeRequestParameter>(name);
        parameterList.Add<FakeParameter>(name);
    }
    auto responses = MakeDbCollection<CMCDDbResponses>(&responseList);
    responses->SetItemContext(&mediator);
    // The three parent collections are fetched on this thread before the others start. Only the
    // look-ups of items run at the same time, apart from "P0", which this line has already built.
    asam::IMCDDbResponseParameters* responseParameters = responses->GetItemByName("P0")->GetDbResponseParameters();

    FakeRequest requestElement("Request");
    requestElement.parameters = &requestParameterList;
    CMCDDbRequest request;
    request.SetEngineElement(&requestElement);
    request.SetContext(&mediator);
    asam::IMCDDbRequestParameters* requestParameters = request.GetDbRequestParameters();

    FakeParameter structure("Structure");
    structure.children = &parameterList;
    CMCDDbParameter owner;
    owner.SetEngineElement(&structure);
    owner.SetContext(&mediator);
    asam::IMCDDbParameters* parameters = owner.GetDbParameters();

    struct Seen {
        std::vector<const void*> items;
    };
    // Sized before the start, so that each thread appends only to its own entry and the recording
    // itself needs no lock.
    std::vector<Seen> seen(kThreads);
    RunTogether(kThreads, [&](int t) {
        for (int round = 0; round < kRounds; ++round) {
            // The start is shifted by the thread number, so threads build different items at once
            // and also meet on the same one: threads 0 and 6 both begin with "P0".
            const std::string& name = names[(t + round) % names.size()];
            seen[t].items.push_back(responses->GetItemByName(name));
            seen[t].items.push_back(responseParameters->GetItemByName(name));
            seen[t].items.push_back(requestParameters->GetItemByName(name));
            seen[t].items.push_back(parameters->GetItemByName(name));
            // The index counts from one and picks the same item as the name: for "P2" it is 3. The
            // pointer must therefore equal the one recorded just before.
            seen[t].items.push_back(parameters->GetItemByIndex(1 + (t + round) % names.size()));
        }
    });

    // Same name, same object, whichever thread asked first.
    for (int t = 0; t < kThreads; ++t)
        for (int round = 0; round < kRounds; ++round) {
            const std::string& name = names[(t + round) % names.size()];
            // Each round recorded five pointers, so round 2 begins at entry 10, in the order of
            // the calls above.
            const auto* at = &seen[t].items[round * 5];
            EXPECT_EQ(at[0], responses->GetItemByName(name));
            EXPECT_EQ(at[1], responseParameters->GetItemByName(name));
            EXPECT_EQ(at[2], requestParameters->GetItemByName(name));
            EXPECT_EQ(at[3], parameters->GetItemByName(name));
            EXPECT_EQ(at[4], at[3]);
        }
    for (const std::string& name : names) {
        auto* element = static_cast<FakeResponseParameter*>(responseParameterList.elements[name].get());
        // The pointers alone would not reveal an object that was built twice and thrown away. A
        // single GetParameter call on each engine element shows that no second build took place.
        EXPECT_EQ(element->Calls("GetParameter"), 1) << name;
    }
}

TEST(DbParameterThreads, KeyParameterAndStructuresByKeyUnderTheParametersLock)
{
    // One parameter is shared by all threads, which mix the key parameter with four different
    // keys, so building one child overlaps with looking up another.
    CDataMediator mediator;
    FakeParameter element("Mux");
    FakeParameter selector("Selector");
    element.keyParam = &selector;
    std::vector<FakeNamedList> cases(4);
    // The empty prefix makes the keys "0" to "3", each with a list of its own.
    const std::vector<std::string> keys = Names("", 4);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        cases[i].Add<FakeParameter>("Case" + keys[i]);
        element.listsByKey[keys[i]] = &cases[i];
    }
    CMCDDbParameter parameter;
    parameter.SetEngineElement(&element);
    parameter.SetContext(&mediator);

    std::vector<std::vector<const void*>> seen(kThreads);
    RunTogether(kThreads, [&](int t) {
        for (int round = 0; round < kRounds; ++round) {
            seen[t].push_back(parameter.GetKeyParam());
            // In the first round threads 0 and 4 ask for key "0" together, and threads 1 to 3
            // build the other keys meanwhile.
            seen[t].push_back(parameter.GetDbParametersByKey(keys[(t + round) % keys.size()]));
        }
    });

    CMCDDbParameter* key = parameter.GetKeyParam();
    ASSERT_NE(key, nullptr);
    // The 400 calls from the threads and the one above led to a single engine call, so the first
    // thread built the key parameter and the others waited for it or found it.
    EXPECT_EQ(element.Calls("GetKeyParam"), 1);
    for (int t = 0; t < kThreads; ++t)
        for (int round = 0; round < kRounds; ++round) {
            // Each round recorded two pointers: the key parameter at the even entry and the
            // structure at the odd one after it.
            EXPECT_EQ(seen[t][round * 2], key);
            EXPECT_EQ(seen[t][round * 2 + 1], parameter.GetDbParametersByKey(keys[(t + round) % keys.size()]));
        }
    // The look-up by key asks the engine every time, even for a stored key. The threads made 8 *
    // 50 = 400 calls and the comparing loop above another 400, so 800 are expected.
    EXPECT_EQ(element.Calls("GetParameterListByKey"), kThreads * kRounds + kThreads * kRounds);
}
