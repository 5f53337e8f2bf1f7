// Several threads walk the same service's locations at once: every lazily made element, list
// and default PDU comes out the same for all of them.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/engine/MessagesTestSupport.h"

using enginetest::DefaultPdu;
using enginetest::Item;
using enginetest::MessagesProject;
using enginetest::Names;

namespace {

// The test sends even and odd thread indexes along different routes, so eight gives four threads
// of each kind.
constexpr int kThreads = 8;

// What one thread saw, in walk order.
struct Seen {
    // Addresses, so two equal vectors mean the very same elements at the same steps, not equal
    // copies. Nulls are recorded too and have to match as well.
    std::vector<const void*> objects;
    std::vector<std::string> texts;
};

// Serves request and response parameters alike, as both kinds offer GetParameter and GetLengthKey.
template <class Parameter>
void WalkParameters(OdxNamedList* parameters, Seen& seen)
{
    seen.objects.push_back(parameters);
    for (const std::string& name : Names(parameters)) {
        auto* parameter = Item<Parameter>(parameters, name);
        seen.objects.push_back(parameter);
        // A parameter that was not found still adds its nulls, so each name takes three entries.
        seen.objects.push_back(parameter ? parameter->GetParameter() : nullptr);
        seen.objects.push_back(parameter ? parameter->GetLengthKey() : nullptr);
    }
}

// Appends in the order of the layers given, so two records can be compared only if both walks had
// the same order. Each layer must be one the link knows, since its location is used at once.
void Walk(OdxLogicalLinkElement* link, const std::vector<std::string>& layers, Seen& seen)
{
    seen.objects.push_back(link->GetProtocolStack());
    for (const std::string& layer : layers) {
        OdxLocationElement* location = link->GetLocationByName(layer);
        seen.objects.push_back(location);
        OdxNamedList* primitives = location->GetDiagComPrimitiveList();
        seen.objects.push_back(primitives);
        for (const std::string& name : Names(primitives)) {
            auto* primitive = Item<OdxDiagComPrimitiveElement>(primitives, name);
            seen.objects.push_back(primitive);
            seen.texts.push_back(primitive->GetFunctionalClassListKey());
            OdxRequestElement* request = primitive->GetRequest();
            seen.objects.push_back(request);
            if (request) {
                seen.texts.push_back(DefaultPdu(request));
                WalkParameters<OdxRequestParameterElement>(request->GetRequestParameterList(), seen);
            }
            // These three lists are recorded by address only; the responses themselves are walked
            // through GetResponseList below.
            for (std::int32_t type : {kOdxPositiveResponse, kOdxNegativeResponse, kOdxGlobalNegativeResponse})
                seen.objects.push_back(primitive->GetResponseListByType(type));
            OdxNamedList* responses = primitive->GetResponseList();
            seen.objects.push_back(responses);
            for (const std::string& response : Names(responses)) {
                auto* element = Item<OdxResponseElement>(responses, response);
                seen.objects.push_back(element);
                WalkParameters<OdxResponseParameterElement>(element->GetResponseParameterList(), seen);
            }
        }
    }
}

class LocationThreads : public MessagesProject {};

TEST_F(LocationThreads, WalkTheSameServiceAtOnce)
{
    const std::vector<std::string> layers = {"EV_LockA", "BV_Lock", "PR_Main", "FG_Doors"};
    // Sized before the first thread starts: each thread writes only its own slot and the vector
    // never reallocates, so no lock is needed.
    std::vector<Seen> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t, &layers, &seen] {
            // Half the threads come through another link, and in another order.
            std::vector<std::string> order = layers;
            // Odd threads begin at FG_Doors while even ones begin at EV_LockA, so the first call
            // for an element can come from either end.
            if (t % 2)
                order.assign(layers.rbegin(), layers.rend());
            OdxLogicalLinkElement* link = Link(t % 2 ? "LL_EV_LockA" : "LL_BV_Lock");
            Walk(link, order, seen[t]);
            // A record in reverse order cannot match that of thread 0, so it is replaced by a
            // second walk along the even threads' route.
            if (t % 2) {  // back into the common order
                Seen reordered;
                Walk(Link("LL_BV_Lock"), layers, reordered);
                seen[t] = reordered;
            }
        });
    // The records are read only after every thread has ended.
    for (std::thread& thread : threads)
        thread.join();
    // Without a minimum, walks that found next to nothing would agree and pass.
    ASSERT_GT(seen[0].objects.size(), 50u);
    // Thread 0 is the reference; equality with it makes all records equal to each other.
    for (int t = 1; t < kThreads; ++t) {
        EXPECT_EQ(seen[0].objects, seen[t].objects) << "thread " << t;
        EXPECT_EQ(seen[0].texts, seen[t].texts) << "thread " << t;
    }
}

}  // namespace
