// SCALE-LINEAR, RAT-FUNC and SCALE-RAT-FUNC: the first scale in document order that holds the
// value, else the default value.
#include <string>

#include <gtest/gtest.h>

#include "CompuTestSupport.h"

using namespace computest;

namespace {

// Runs every test over the three categories in this table, since they are expected to choose
// scales alike and to differ only in the error text. A test wraps its scales in a data object,
// passes it to Compute with a fresh parameter and compares the outcome. Compute fills Err, Code
// and Phy with marker texts first, so an expected empty Phy or a method's own Err shows that the
// record was really written.
const struct {
    const char* category;
    const char* failure;
} kScaleMethods[] = {
    {"SCALE-LINEAR", kErrCompuScaleLinear},
    {"RAT-FUNC", kErrCompuRatFunc},
    {"SCALE-RAT-FUNC", kErrCompuScaleRatFunc},
};

// The first two scales overlap from 5 to 9 and have different slopes, so the result tells which
// one was used: 7 gives 7 by the first and would give 70 by the second. The third has a single
// coefficient and gives 1000 for its whole range.
const std::string kThreeScales = Scales(Scale("0", "9", "<V>0</V><V>1</V>") + Scale("5", "20", "<V>0</V><V>10</V>") +
                                        Scale("21", "30", "<V>1000</V>"));

TEST(CompuScaleLinearTest, TheFirstScaleThatHoldsTheValueWins)
{
    // 31 lies above the last scale and so reaches the default value, if there is one. A default
    // with only a VT still succeeds, but with an empty text. In the row with the OTHER element, 8
    // is outside 0 to 1 and meets a lower limit of 5 with no upper one; the numerator 55 over a
    // missing denominator, which counts as 1, gives 55.
    const struct {
        std::string internalToPhys;
        const char* coded;
        bool ok;
        const char* physical;
    } cases[] = {
        {kThreeScales, "3", true, "3"},
        {kThreeScales, "7", true, "7"},     // in the first two scales: the earlier wins
        {kThreeScales, "15", true, "150"},
        {kThreeScales, "25", true, "1000"},
        {kThreeScales, "31", false, ""},
        {kThreeScales + "<COMPU-DEFAULT-VALUE><V>999</V></COMPU-DEFAULT-VALUE>", "31", true, "999"},
        {kThreeScales + "<COMPU-DEFAULT-VALUE><VT>none</VT></COMPU-DEFAULT-VALUE>", "31", true, ""},
        // The walk follows every sibling element, whatever its name.
        {"<COMPU-SCALES>" + Scale("0", "1", "<V>1</V>") + "<OTHER><LOWER-LIMIT>5</LOWER-LIMIT><COMPU-RATIONAL-COEFFS>"
         "<COMPU-NUMERATOR><V>55</V></COMPU-NUMERATOR></COMPU-RATIONAL-COEFFS></OTHER></COMPU-SCALES>",
         "8", true, "55"},
        {"<COMPU-SCALES/>", "1", false, ""},
        {"<COMPU-SCALES/><COMPU-DEFAULT-VALUE><V>4</V></COMPU-DEFAULT-VALUE>", "1", true, "4"},
    };
    for (const auto& method : kScaleMethods) {
        for (const auto& c : cases) {
            Parameter p;
            const Outcome out = Compute(DataObject(WithMethod(method.category, c.internalToPhys)), &p.parameter,
                                        c.coded, "A_UINT32");
            EXPECT_EQ(out.ok, c.ok) << method.category << " " << c.coded;
            // Phy is compared on success only; a failed row has to carry the error text of its own
            // category.
            if (c.ok) {
                EXPECT_EQ(out.record.Phy, c.physical) << method.category << " " << c.coded;
            } else {
                EXPECT_EQ(out.record.Err, method.failure) << method.category << " " << c.coded;
            }
        }
    }
}

TEST(CompuScaleLinearTest, FailsWithoutInternalToPhysEvenWithTheInverseDirection)
{
    for (const auto& method : kScaleMethods) {
        Parameter p;
        // Written out by hand because WithMethod always adds a COMPU-INTERNAL-TO-PHYS element, the
        // very one that has to be absent here.
        const DataObject object(std::string("<DATA-OBJECT-PROP><COMPU-METHOD><CATEGORY>") + method.category +
                                "</CATEGORY><COMPU-PHYS-TO-INTERNAL/></COMPU-METHOD></DATA-OBJECT-PROP>");
        const Outcome out = Compute(object, &p.parameter, "1", "A_UINT32");
        EXPECT_FALSE(out.ok) << method.category;
        EXPECT_EQ(out.record.Err, method.failure);
    }
}

TEST(CompuScaleLinearTest, ZeroDenominatorAndBadLimitsFailWithTheMethodsText)
{
    // The coded value 1 would lie within 0 to 9 in these rows, so the failure comes from the zero
    // denominator, the limit that is not a number or the coefficient that is not a number, not
    // from a value outside the scales.
    const std::string cases[] = {
        Scales(Scale("0", "9", "<V>1</V>", "<V>0</V>")),
        Scales(Scale("zero", "9", "<V>1</V>")),
        Scales(Scale("0", "9", "<V>one</V>")),
    };
    for (const auto& method : kScaleMethods) {
        for (const std::string& scales : cases) {
            Parameter p;
            const Outcome out = Compute(DataObject(WithMethod(method.category, scales)), &p.parameter, "1", "A_UINT32");
            EXPECT_FALSE(out.ok) << method.category << " " << scales;
            EXPECT_EQ(out.record.Err, method.failure) << method.category;
        }
    }
}

}  // namespace
