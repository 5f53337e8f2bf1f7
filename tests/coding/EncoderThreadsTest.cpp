// Conversion and encoding of one database parameter from several threads at once: the request
// side keeps no state of its own, so every thread gets the same texts as a single one.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coding/Convert.h"
#include "coding/Encoder.h"
#include "support/RunTogether.h"
#include "ConvertFixtures.h"

using namespace convertfixtures;

// The parameter, its mediator and its database object are shared by eight threads, while the
// record, facade and encoder are made anew in each round. Each result is checked against a number
// worked out in the same round, so a value mixed in from another thread shows up.
TEST(EncoderThreadsTest, OneParameterConvertsAndEncodesTheSameOnEveryThread)
{
    ParameterUnderTest p;
    p.engine.SetDataObject(DataObject(Standard("A_UINT32", "IS-HIGHLOW-BYTE-ORDER=\"false\""),
                                      PhysicalType("A_FLOAT64"), Compu("LINEAR", Scale("0", "65535", {"0", "0.5"}))));
    p.engine.bitLength = 16;
    p.engine.bitPosition = 0;
    const int threads = 8, rounds = 200;
    // One counter per thread lets the threads count without a lock, as no two of them write the
    // same element.
    std::vector<int> wrong(threads, 0);
    testsupport::RunTogether(threads, [&](int t) {
        for (int i = 0; i < rounds; ++i) {
            // The threads' number ranges do not overlap: thread 1 starts at 200, whose text 200.5
            // must become code 401 (0x0191) and, low byte first, the text 9101.
            const int value = t * rounds + i;
            MatchParamInfo record = RecordWith(std::to_string(value) + ".5");
            CFacadeConvertParamMeth facade(&p.mediator);
            CCodedValueEncoder encoder;
            if (!facade.Convert(&p.db, record, false) || record.Code != std::to_string(2 * value + 1)) {
                ++wrong[t];
                continue;
            }
            const std::string piece = encoder.Encode(&p.db, record);
            const unsigned coded = static_cast<unsigned>(2 * value + 1);
            static const char digits[] = "0123456789ABCDEF";
            const std::string expected = {digits[(coded >> 4) & 15], digits[coded & 15], digits[(coded >> 12) & 15],
                                          digits[(coded >> 8) & 15]};
            if (piece != expected)
                ++wrong[t];
        }
    });
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
}
