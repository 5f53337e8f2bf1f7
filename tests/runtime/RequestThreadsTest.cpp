// The request's own lock: many threads asking one request for its parameters at once get one
// collection, built once; many threads asking one primitive for its request get one request.

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/RequestFixture.h"

using namespace requesttest;

namespace {

struct RequestThreadsTest : RequestFixture {};

}  // namespace

TEST_F(RequestThreadsTest, ParametersAndRequestAreBuiltOnce)
{
    for (int round = 0; round < 20; ++round) {
        asam::IMCDDbDiagComPrimitive* db = m_location->GetDbDiagComPrimitives()->GetItemByName("Field");
        asam::IMCDDiagComPrimitive* primitive = m_link->GetDiagComPrimitives()->AddByDbObject(db);
        ASSERT_NE(primitive, nullptr);
        constexpr int kThreads = 8;
        std::vector<asam::IMCDRequest*> requests(kThreads, nullptr);
        std::vector<asam::IMCDRequestParameters*> parameters(kThreads, nullptr);
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                ++ready;
                while (ready < kThreads) {
                }
                requests[t] = primitive->GetRequest();
                parameters[t] = requests[t]->GetRequestParameters();
            });
        for (std::thread& thread : threads)
            thread.join();
        for (int t = 0; t < kThreads; ++t) {
            EXPECT_EQ(requests[t], requests[0]);
            EXPECT_EQ(parameters[t], parameters[0]);
        }
        ASSERT_NE(parameters[0], nullptr);
        EXPECT_EQ(parameters[0]->GetCount(), 2u);
        EXPECT_EQ(Flat(requests[0]), "SID=2F List{} List/A_1= List/B_1=");
    }
}
