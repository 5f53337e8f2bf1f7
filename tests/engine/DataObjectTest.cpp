#include <gtest/gtest.h>

#include "engine/DataObject.h"

using engine::CodedValueHex;

TEST(DataObject, CodedValueHexTexts)
{
    const struct {
        const char* coded;
        const char* baseDataType;
        std::int32_t bitLength;
        const char* hex;
    } cases[] = {
        {"186", "A_UINT32", 8, "BA"},
        {"61840", "A_UINT32", 16, "F190"},
        {"1", "A_UINT32", 12, "001"},
        {"ab", "A_BYTEFIELD", 16, "00AB"},
        // No record holds the digits of such a length: no text rather than a huge one.
        {"1", "A_UINT32", 2000000000, ""},
        {"ab", "A_BYTEFIELD", 40000, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodedValueHex(c.coded, c.baseDataType, c.bitLength), c.hex) << c.coded << " " << c.bitLength;
}
