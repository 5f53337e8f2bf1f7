// Several threads, each decoding responses of its own project at the same time: each project has
// its own location and mediator, so the decodings share nothing that the callers would have to
// serialise (the thread sanitizer watches).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/DecodeFixture.h"
#include "support/RunTogether.h"

using decodetest::Flat;

namespace {

class DecodeThreadsTest : public decodetest::DecodeFixture {
protected:
    void SetUp() override { testsupport::StoreTest::SetUp(); }
};

TEST_F(DecodeThreadsTest, EachThreadDecodesItsOwnProject)
{
    struct Text {
        const char* service;
        const char* hex;
    } texts[] = {{"Simple", "62123405"},         {"StaticField", "62010203040506"},
                 {"Multiplexer", "62020102"},    {"TableKey", "620107"},
                 {"EnvironmentList", "590000120064070800001300C809"},
                 {"Nested", "620501020304"},     {"Unplaced", "62010203040506"}};
    constexpr int kThreads = 4;
    std::vector<asam::IMCDDbLocation*> locations;
    for (int t = 0; t < kThreads; ++t) {
        UseProject("Decode" + std::to_string(t), "decode-structures.odx-d", "LL_Decoder");
        locations.push_back(m_location);
    }
    // The expected trees, decoded on this thread first.
    std::vector<std::string> expected;
    for (const Text& text : texts)
        expected.push_back(Flat(Decode(text.service, text.hex).get()));
    std::vector<int> mismatches(kThreads, 0);
    testsupport::RunTogether(kThreads, [&](int t) {
        auto* location = dynamic_cast<CMCDDbLocation*>(locations[t]);
        const std::string key = "thread-" + std::to_string(t);
        for (int round = 0; round < 20; ++round) {
            for (std::size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i) {
                asam::IMCDDbResponse* response = locations[t]->GetDbDiagComPrimitives()
                                                     ->GetItemByName(texts[i].service)
                                                     ->GetDbResponses()
                                                     ->GetItemByIndex(1);
                auto parameters = DecodeResponseParameters(response, texts[i].hex, key, location->Mediator());
                if (Flat(parameters.get()) != expected[i])
                    ++mismatches[t];
            }
        }
    });
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(mismatches[t], 0) << t;
}

}  // namespace
