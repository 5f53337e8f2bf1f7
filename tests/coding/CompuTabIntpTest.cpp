// TAB-INTP, read as a table of discrete values: the COMPU-CONST of the first scale whose limits
// equal the coded value, shaped by the display radix; no default value.
#include <string>

#include <gtest/gtest.h>

#include "CompuTestSupport.h"

using namespace computest;

namespace {

// Builds scales that carry a constant instead of coefficients and checks which one a coded value
// selects and how its constant is written. An empty limit is left out of the XML, which differs
// from a limit that is present and unequal. The tests put such points into a TAB-INTP method and
// pass it to Compute; the radix is set on the fake engine parameter beforehand, while the bit
// length goes in with the call.
std::string Point(const std::string& lower, const std::string& upper, const std::string& value)
{
    std::string scale = "<COMPU-SCALE>";
    if (!lower.empty())
        scale += "<LOWER-LIMIT>" + lower + "</LOWER-LIMIT>";
    if (!upper.empty())
        scale += "<UPPER-LIMIT>" + upper + "</UPPER-LIMIT>";
    return scale + "<COMPU-CONST><V>" + value + "</V></COMPU-CONST></COMPU-SCALE>";
}

TEST(CompuTabIntpTest, TheFirstScaleEqualToTheValueGivesItsConstant)
{
    // A limit that is left out is not compared: 6 passes over the scale from 6 to 8, whose upper
    // limit differs, and takes 14 from the scale with just a lower limit of 6. In the same way 9
    // finds the scale with just an upper limit. Nothing equals 7, so it fails although it lies
    // between 6 and 8.
    const std::string scales = Scales(Point("5", "5", "12") + Point("6", "8", "13") + Point("6", "", "14") +
                                      Point("", "9", "15") + Point("5", "5", "16")) +
                               "<COMPU-DEFAULT-VALUE><V>99</V></COMPU-DEFAULT-VALUE>";
    const struct {
        const char* coded;
        bool ok;
        const char* physical;
    } cases[] = {
        {"5", true, "12"},  // the later scale with the same limits is not reached
        {"6", true, "14"},  // 6 to 8 is no range here: both limits must equal the value
        {"9", true, "15"},
        {"7", false, ""},   // the default value is not consulted
    };
    for (const auto& c : cases) {
        Parameter p;
        const Outcome out = Compute(DataObject(WithMethod("TAB-INTP", scales)), &p.parameter, c.coded, "A_UINT32");
        EXPECT_EQ(out.ok, c.ok) << c.coded;
        if (c.ok) {
            EXPECT_EQ(out.record.Phy, c.physical) << c.coded;
        } else {
            EXPECT_EQ(out.record.Err, kErrCompuTabIntp) << c.coded;
        }
    }
}

TEST(CompuTabIntpTest, TheConstantIsShapedByTheRadix)
{
    // For radix 16 the bit length sets the least number of digits, one for each four bits: 12 bits
    // give three digits, so 255 becomes 0FF. It does not cut a constant that needs more, as 255
    // with radix 2 and 4 bits still shows eight digits.
    const struct {
        std::int32_t radix;
        std::uint32_t bitLength;
        const char* physical;
    } cases[] = {{10, 8, "255"}, {16, 8, "FF"}, {16, 12, "0FF"}, {2, 4, "11111111"}};
    for (const auto& c : cases) {
        Parameter p;
        p.engine.radix = c.radix;
        const Outcome out = Compute(DataObject(WithMethod("TAB-INTP", Scales(Point("1", "1", "255")))), &p.parameter,
                                    "1", "A_UINT32", c.bitLength);
        EXPECT_TRUE(out.ok) << c.radix;
        EXPECT_EQ(out.record.Phy, c.physical) << c.radix;
    }
}

TEST(CompuTabIntpTest, FloatingValuesMustEqualExactly)
{
    const std::string scales = Scales(Point("0.5", "0.5", "1") + Point("0.7", "0.7", "2"));
    // The texts are compared as numbers, so 0.50 equals 0.5. The comparison is finer than single
    // precision even for A_FLOAT32: a float would round 0.5000000000001 to 0.5 and find the first
    // scale. 0.7 has no exact binary form, yet matches because both texts are read to the same
    // value.
    const struct {
        const char* coded;
        bool ok;
    } cases[] = {{"0.5", true}, {"0.50", true}, {"0.5000000000001", false}, {"0.7", true}};
    for (const auto& c : cases) {
        Parameter p;
        const Outcome out = Compute(DataObject(WithMethod("TAB-INTP", scales)), &p.parameter, c.coded, "A_FLOAT32", 32);
        EXPECT_EQ(out.ok, c.ok) << c.coded;
    }
}

TEST(CompuTabIntpTest, FailsWithoutInternalToPhysOrWithAConstantTheRadixCannotShow)
{
    Parameter p;
    const DataObject withoutScales("<DATA-OBJECT-PROP><COMPU-METHOD><CATEGORY>TAB-INTP</CATEGORY>"
                                   "<COMPU-PHYS-TO-INTERNAL/></COMPU-METHOD></DATA-OBJECT-PROP>");
    Outcome out = Compute(withoutScales, &p.parameter, "1", "A_UINT32");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.record.Err, kErrCompuTabIntp);

    // The scale does match the value 1 this time; the call fails later, when the constant 1.5 has
    // to be written in radix 16.
    p.engine.radix = 16;
    out = Compute(DataObject(WithMethod("TAB-INTP", Scales(Point("1", "1", "1.5")))), &p.parameter, "1", "A_UINT32");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.record.Err, kErrCompuTabIntp);
}

}  // namespace
