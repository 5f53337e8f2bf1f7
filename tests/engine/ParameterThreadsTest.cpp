// Several threads asking the same service's parameter elements at once: every lazily made
// element, list and child must come out the same for all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/OdxDatabase.h"
#include "engine/OdxXml.h"
#include "engine/ParameterElement.h"
#include "tests/engine/EngineTestSupport.h"

using enginetest::Names;
using enginetest::ProjectStore;
using enginetest::Service;

namespace {

// Must be at least 2, since the results of threads 0 and 1 serve as references, one for each
// walking order. With 8 there are four threads to an order, so each reference is compared with
// three others.
constexpr int kThreads = 8;

// The texts a parameter reads when first asked, one line.
std::string LazyTexts(OdxParameterElement* parameter)
{
    // Zeroed buffers make the texts repeatable: a field that a call leaves alone reads as 0 or
    // empty rather than as stack contents that differ between threads.
    ValueText value{};
    LongValueText longValue{};
    std::string texts;
    parameter->GetDefaultValue(&value);
    texts += std::to_string(value.type) + ":" + value.text + "|";
    parameter->GetCodedDefaultValue(&value);
    texts += std::to_string(value.type) + ":" + value.text + "|";
    parameter->GetDefaultValueLong(&longValue);
    texts += std::to_string(longValue.type) + ":" + longValue.text + "|";
    std::vector<ValueText> keys(parameter->GetKeyCount() + 1);
    // The count starts at -1, so the loop adds no keys unless GetKeys sets it. The spare entry
    // keeps the array non-empty for a parameter without keys.
    ValueTextArray keyArray{-1, keys.data()};
    parameter->GetKeys(&keyArray);
    for (std::int32_t k = 0; k < keyArray.count; ++k)
        texts += std::to_string(keys[static_cast<std::size_t>(k)].type) + ":" + keys[static_cast<std::size_t>(k)].text + ",";
    char name[125] = {};
    parameter->GetSystemParameterName(name);
    return texts + "|" + name + "|" + parameter->GetLookupText();
}

// Everything one thread reached, in the order it asked.
void Collect(OdxParameterElement* parameter, std::vector<const void*>& reached, int depth,
             std::vector<std::string>& texts)
{
    // The pointer is recorded before the null test, so a missing element takes up a place too and
    // the sequences of two threads stay comparable position by position.
    reached.push_back(parameter);
    // Nothing remembers what was already visited, so the depth limit is what ends the recursion:
    // levels 0 to 4 are expanded, and an element at level 5 is recorded but not asked.
    if (!parameter || depth > 4)
        return;
    texts.push_back(LazyTexts(parameter));
    reached.push_back(parameter->GetUnit());
    if (OdxUnitElement* unit = parameter->GetUnit()) {
        reached.push_back(unit->GetUnitGroupList());
        reached.push_back(unit->GetPhysicalDimension());
    }
    reached.push_back(parameter->GetInternalConstraint());
    reached.push_back(parameter->GetPhysicalConstraint());
    reached.push_back(parameter->GetTextTableElementList());
    reached.push_back(parameter->GetKeyParam());
    reached.push_back(parameter->GetTableKeyParam());
    reached.push_back(parameter->GetXmlElement());
    // The call takes a writable string, hence the array. Every parameter is asked with this one
    // key, and a null answer is recorded like any other.
    char key[] = "2";
    reached.push_back(parameter->GetParameterListByKey(key));
    // Only these two lists are followed downwards; the key parameters above are recorded as
    // pointers without being expanded.
    for (OdxNamedList* list : {parameter->GetParameterList(), parameter->GetTableStructParamList()}) {
        reached.push_back(list);
        for (const std::string& name : Names(list))
            Collect(OdxKind<OdxParameterElement>(list->GetItemByName(name)), reached, depth + 1, texts);
    }
}

TEST(ParameterThreads, MakeTheSameElementsForEveryThread)
{
    ProjectStore store;
    store.AddFile("Params", ".odx-d", testsupport::DataFile("engine-parameters.odx-d"));
    Service service;
    ASSERT_EQ(0, service->OpenProject("Params"));
    engine::LoadedProject& project = *service.Engine().Project();
    std::vector<const engine::DiagLayer*> layers;
    for (const auto& layer : service.Database().Layers())
        layers.push_back(layer.get());
    // Only XML nodes are gathered before the threads start. The parameter elements are first asked
    // for through ParameterOf inside the threads, which is what lets the threads compete to make
    // them.
    const std::vector<const engine::XmlNode*> params = engine::ElementsAt(
        service.Database().FindLayer("BV_Params")->Element(), "POS-RESPONSES/POS-RESPONSE/PARAMS/PARAM");
    const std::vector<const engine::XmlNode*> requestParams = engine::ElementsAt(
        service.Database().FindLayer("BV_Params")->Element(), "REQUESTS/REQUEST/PARAMS/PARAM");

    // One slot per thread, sized in advance: each thread writes only to its own, so no lock is
    // needed and the outer vectors never reallocate.
    std::vector<std::vector<const void*>> reached(kThreads);
    std::vector<std::vector<std::string>> texts(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // A starting gate: each thread reports in and then yields until all 8 have done so, so
            // that the first requests overlap instead of following thread creation.
            ++ready;
            while (ready.load() < kThreads)
                std::this_thread::yield();
            for (const engine::DiagLayer* layer : layers) {
                reached[t].push_back(engine::UnitGroupListOf(project, *layer));
                // Half the threads walk the other way round, so that they meet on every element.
                std::vector<const engine::XmlNode*> all = t % 2 ? params : requestParams;
                // Even threads ask for the request parameters first and then the response ones,
                // odd threads the reverse. The nodes are the same, and each is asked from every
                // layer.
                all.insert(all.end(), (t % 2 ? requestParams : params).begin(), (t % 2 ? requestParams : params).end());
                for (const engine::XmlNode* param : all)
                    Collect(engine::ParameterOf(project, *layer, param), reached[t], 0, texts[t]);
            }
        });
    // Joining all threads first makes their results complete and visible here, so the comparisons
    // below need no synchronisation.
    for (std::thread& thread : threads)
        thread.join();
    // Threads 0 and 1 asked in different orders: compare each with the one of its order.
    for (int t = 2; t < kThreads; ++t) {
        // Thread 2 is compared with 0, thread 3 with 1, and so on. Equality covers addresses,
        // order and nulls, so an element made twice shows up as a differing pointer.
        EXPECT_EQ(reached[t % 2], reached[t]) << "thread " << t;
        EXPECT_EQ(texts[t % 2], texts[t]) << "thread " << t;
    }
    // And across the orders: the same set of elements.
    std::vector<const void*> even = reached[0];
    std::vector<const void*> odd = reached[1];
    // Sorting removes the order but keeps duplicates, so both sides must have reached each element
    // equally often. As the other threads were compared with 0 or 1 above, this one comparison
    // links all eight.
    std::sort(even.begin(), even.end());
    std::sort(odd.begin(), odd.end());
    EXPECT_EQ(even, odd);
    // The texts are compared as well, because equal pointers do not show that each thread read the
    // same finished contents.
    std::vector<std::string> evenTexts = texts[0];
    std::vector<std::string> oddTexts = texts[1];
    std::sort(evenTexts.begin(), evenTexts.end());
    std::sort(oddTexts.begin(), oddTexts.end());
    EXPECT_EQ(evenTexts, oddTexts);
}

}  // namespace
