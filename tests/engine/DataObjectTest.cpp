/*
 * Checks how coded values become hexadecimal text and how integers are read from XML elements.
 * Both tests run through a table of inputs with expected results and name the failing input in the
 * message. The integer cases are parsed into a real document first, so whitespace, character
 * references and nested markup reach the reader as they would from a file.
 */
#include <gtest/gtest.h>

#include "engine/DataObject.h"
#include "engine/OdxDocument.h"

using engine::CodedValueHex;

TEST(DataObject, CodedValueHexTexts)
{
    // The bit length sets the number of digits, four bits to each: 186 is BA in 8 bits, while 1 in
    // 12 bits is padded to 001.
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

// Integers are read from an element's flattened text: the same answer whether the element
// holds one text or markup around it.
TEST(DataObject, IntegersOfElementTexts)
{
    const struct {
        const char* xml;
        bool read;
        std::int32_t value;
    } cases[] = {
        {"<N>12</N>", true, 12},
        {"<N>  -7 </N>", true, -7},
        {"<N>+3</N>", true, 3},
        {"<N>\t\n42\r\n</N>", true, 42},
        {"<N>5&#x0B;</N>", true, 5},
        {"<N>&#x0C;5</N>", true, 5},
        {"<N>2147483647</N>", true, 2147483647},
        {"<N>-2147483648</N>", true, -2147483647 - 1},
        {"<N>2147483648</N>", false, 0},
        {"<N>99999999999999999999</N>", false, 0},
        {"<N></N>", false, 0},
        {"<N>   </N>", false, 0},
        {"<N>-</N>", false, 0},
        {"<N>1 2</N>", false, 0},
        {"<N>0x10</N>", false, 0},
        {"<N>7a</N>", false, 0},
        {"<N>1.5</N>", false, 0},
        {"<N><b>8</b></N>", true, 8},
        {"<N> 1<b>6</b> </N>", true, 16},
        {"<N>1<br/>6</N>", false, 0},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<engine::XmlDocument> document = engine::ParseXml(c.xml, "n");
        // A start value that no case expects, so a reader that reports success without storing a
        // number is caught.
        std::int32_t value = -99;
        EXPECT_EQ(c.read, engine::ReadInt32(document->RootElement(), value)) << c.xml;
        if (c.read) {
            EXPECT_EQ(c.value, value) << c.xml;
        }
        // Int32Of has to agree with ReadInt32: the number where reading succeeds, otherwise the
        // fallback passed in, here -1.
        EXPECT_EQ(c.read ? c.value : -1, engine::Int32Of(document->RootElement(), -1)) << c.xml;
    }
}
