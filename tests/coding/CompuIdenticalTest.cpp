// IDENTICAL: the coded value shaped by the physical base type, the display radix and the
// decimal places.
#include <string>

#include <gtest/gtest.h>

#include "CompuTestSupport.h"

using namespace computest;

namespace {

// Has neither scales nor a coded type: the computation needs just the physical type, and the coded
// type reaches Compute as an argument.
std::string Identical(const std::string& physicalType)
{
    return "<DATA-OBJECT-PROP><COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD>"
           "<PHYSICAL-TYPE BASE-DATA-TYPE=\"" + physicalType + "\"/></DATA-OBJECT-PROP>";
}

TEST(CompuIdenticalTest, ShapesTheCodedValueByPhysicalTypeRadixAndDecimals)
{
    // Hexadecimal width covers the bit length plus the position within its nibble: 12 + 2 = 14
    // bits need four digits, "00FF", while position 4 counts as 0 and three suffice. Binary fills
    // whole bytes, but without a length 5 takes one group of four, "0101". Radix 8 leaves the
    // decimal text, and a signed value ignores the radix. 2.5 without decimals gives "2" because
    // ties go to the even digit.
    const struct {
        const char* physicalType;
        std::int32_t radix;
        std::uint32_t dataType;
        std::int32_t decimals;
        std::uint32_t bitLength, bitPosition;
        const char* coded;
        const char* physical;
    } cases[] = {
        {"A_UINT32", 16, 11, -1, 12, 0, "255", "0FF"},
        {"A_UINT32", 16, 11, -1, 12, 2, "255", "00FF"},
        {"A_UINT32", 16, 11, -1, 12, 4, "255", "0FF"},      // bit position counts modulo 4
        {"A_UINT32", 16, 11, -1, 0, 0, "255", "FF"},        // no length: no leading zeros
        {"A_UINT32", 16, 11, -1, 32, 0, "4294967295", "FFFFFFFF"},
        {"A_UINT32", 2, 11, -1, 8, 0, "255", "11111111"},
        {"A_UINT32", 2, 11, -1, 4, 6, "5", "0000000000000101"},  // 4 + 6 bits take two bytes
        {"A_UINT32", 2, 11, -1, 0, 0, "5", "0101"},
        {"A_UINT32", 10, 11, -1, 8, 0, "255", "255"},
        {"A_UINT32", 8, 11, -1, 8, 0, "255", "255"},
        {"A_INT32", 16, 11, -1, 8, 0, "-5", "-5"},
        {"A_FLOAT64", 10, 4, 2, 64, 0, "1.23756", "1.24"},
        {"A_FLOAT32", 10, 5, 0, 32, 0, "2.5", "2"},
        {"A_FLOAT32", 10, 11, -1, 32, 0, "2.71", "3"},       // no decimal places: 0 decimals
        {"A_FLOAT64", 10, 11, -1, 64, 0, "-0.2", "0"},       // an exact "-0" becomes "0"
        {"A_ASCIISTRING", 16, 11, -1, 16, 0, "AB", "AB"},
        {"", 16, 11, -1, 8, 0, "12", "12"},
    };
    for (const auto& c : cases) {
        // Created anew for each row, so radix, data type and decimal places of one case cannot
        // leak into the next.
        Parameter p;
        p.engine.radix = c.radix;
        p.engine.dataType = c.dataType;
        p.engine.decimalPlaces = c.decimals;
        const Outcome out = Compute(DataObject(Identical(c.physicalType)), &p.parameter, c.coded, "A_UINT32",
                                    c.bitLength, c.bitPosition);
        EXPECT_TRUE(out.ok) << c.physicalType << " " << c.coded;
        EXPECT_EQ(out.record.Phy, c.physical) << c.physicalType << " radix " << c.radix << " " << c.coded;
        // The shaping concerns Phy; Code receives the coded text as it came.
        EXPECT_EQ(out.record.Code, c.coded);
    }
}

TEST(CompuIdenticalTest, FailsWithoutPhysicalTypeOrReadableRadixOrNumber)
{
    // One cause per row: no PHYSICAL-TYPE element, a data type for which no radix can be read, and
    // a coded text that is no number for a floating-point type.
    const struct {
        const char* object;
        std::uint32_t dataType;
        const char* coded;
    } cases[] = {
        {"<DATA-OBJECT-PROP><COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD></DATA-OBJECT-PROP>", 11, "1"},
        {"<DATA-OBJECT-PROP><COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD>"
         "<PHYSICAL-TYPE BASE-DATA-TYPE=\"A_UINT32\"/></DATA-OBJECT-PROP>", 18, "1"},  // no radix for a text table
        {"<DATA-OBJECT-PROP><COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD>"
         "<PHYSICAL-TYPE BASE-DATA-TYPE=\"A_FLOAT64\"/></DATA-OBJECT-PROP>", 11, "x1"},
    };
    for (const auto& c : cases) {
        Parameter p;
        // Set to a usable value in all rows, so the second one fails because of its data type and
        // not for lack of a radix.
        p.engine.radix = 16;
        p.engine.dataType = c.dataType;
        const Outcome out = Compute(DataObject(c.object), &p.parameter, c.coded, "A_UINT32");
        EXPECT_FALSE(out.ok) << c.object;
        EXPECT_EQ(out.record.Err, kErrCompuIdentical);
    }
}

}  // namespace
