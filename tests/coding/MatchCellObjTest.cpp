// The value cell over small data objects of our own: every coded type with its length rules,
// every base data type and encoding, byte order, bit masks, terminations, the length key, the
// internal constraint with its scale constraints, and what reaches the computation method.

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coding/Codecs.h"
#include "coding/Compu.h"
#include "coding/MatchCellObj.h"
#include "coding/MatchFacade.h"
#include "database/Constraint.h"
#include "platform/CodePage.h"
#include "support/FakeConstraintEngine.h"
#include "tests/coding/MatchTestSupport.h"

using namespace matchtest;

namespace {

// These prefixes end with a space because the output of Attr is appended to them directly; without
// it two XML attributes would run together.
const char kStd[] = "xsi:type=\"STANDARD-LENGTH-TYPE\" ";
const char kMinMax[] = "xsi:type=\"MIN-MAX-LENGTH-TYPE\" ";
const char kLeading[] = "xsi:type=\"LEADING-LENGTH-INFO-TYPE\" ";
const char kParamLength[] = "xsi:type=\"PARAM-LENGTH-INFO-TYPE\" ";

// One row of the decoding table: the settings of the data object and the engine, the PDU and
// position to read, and what the record must hold afterwards. Rows are filled by position, so a
// new field in the middle would shift the values of the existing rows.
struct DecodeCase {
    const char* what;
    std::string codedType;      // attributes of DIAG-CODED-TYPE
    std::string codedChildren;  // children of DIAG-CODED-TYPE
    // The length the engine reports in bits; -1 stands for no fixed length, as in the rows whose
    // length comes from a terminator, a minimum and maximum, or a leading length field.
    std::int32_t bitLength;
    std::int32_t minLength, maxLength;  // -1: none
    std::string pdu;
    // The bit position counts from the low end of the byte: four bits of F1 at position 4 give 15,
    // and at position 0 they give 1.
    std::int32_t bytePos, bitPos;
    bool result;
    // 1 means the value was decoded. 0 means the bytes were there but could not be turned into a
    // value, or the type does not allow the length. 2 means the PDU ends too early or the minimum
    // and maximum are unusable.
    std::int32_t isMatched;
    std::string code;
    // The bits the value takes up in the PDU, not the bits of its text. A terminator and a leading
    // length field count too: 03414243 takes 8 + 24 = 32 bits. It is also checked for failing
    // rows, where it tells how much would have been needed.
    std::int32_t matchLen;
    // May be empty although the match fails, since several failures leave no text. The result and
    // isMatched therefore have to be checked separately.
    std::string err;
};

// The space after the closing quote lets callers append a further attribute to the returned text,
// as the condensed mask row does with CONDENSED.
std::string Attr(const std::string& base, const std::string& more = "")
{
    return "BASE-DATA-TYPE=\"" + base + "\" " + more;
}

// GoogleTest builds a new fixture for each test, so records filed in the mediator and settings
// made on the element do not reach the next test. Within one test they stay, and loops over cases
// must set again whatever a previous case changed.
class MatchCellObjTest : public ::testing::Test {
protected:
    CDataMediator mediator;
    // Built from the mediator, so it must stay declared after it; members are constructed in the
    // order of their declaration.
    MatchedParameter value{mediator};

    // Makes a new cell for each match, so the cases of a loop share the parameter and the mediator
    // but no state of the cell. Passing -1 for both positions leaves it to the cell to find where
    // the value starts; other values are used as given.
    bool Run(MatchParamInfo& record, std::int32_t bytePos, std::int32_t bitPos)
    {
        CMatchCell_OBJ cell;
        cell.SetMediator(&mediator);
        return cell.Match(bytePos, bitPos, &value.parameter, record);
    }
};

}  // namespace

// The stored texts are bytes in the ANSI code page, while this source holds readable UTF-8.
// Checking both directions ties the two forms together: a character lost on the way to the code
// page could not come back in the second comparison.
TEST(MatchCellObjTexts, FailureTextsAreTheCodePageFormsOfTheirUtf8Texts)
{
    const struct {
        const char* stored;
        const char* utf8;
    } texts[] = {
        {kErrLengthMismatchesType, "数据的长度与数据类型不匹配！"},
        {kErrBadMinMaxLength, "不定长数据的最大、小值有误！"},
        {kErrPduBelowMinLength, "PDU长度不符合不定长数据的的最小长度！"},
        {kErrInternalOutOfLimits, "内部值的范围超过了界限！"},
    };
    for (const auto& text : texts) {
        EXPECT_EQ(platform::Utf8ToAnsi(text.utf8), text.stored) << text.utf8;
        EXPECT_EQ(platform::AnsiToUtf8(text.stored), text.utf8);
    }
}

TEST_F(MatchCellObjTest, DecodesEveryCodedTypeBaseTypeAndEncoding)
{
    // No byte order is given here, so the high byte comes first. The row with
    // IS-HIGHLOW-BYTE-ORDER set to false reads F1 90 as 0x90F1 = 37105 instead.
    const std::string u32 = std::string(kStd) + Attr("A_UINT32");
    // The ZERO terminator ends the text only after the minimum length. With a minimum of 3, the
    // bytes 41 42 00 FF are all taken, 32 bits, and the zero byte is left out of the resulting
    // text.
    const std::string ascii = std::string(kMinMax) + Attr("A_ASCIISTRING", "TERMINATION=\"ZERO\"");
    // The rows go from fixed lengths through bit masks and variable lengths to leading lengths. A
    // mask works on the extracted bits and does not shift them: F0 on AB gives A0 = 160, and F0F
    // on the 12 bits ABC gives A0C = 2572. For UCS-2 a terminator counts only on a unit boundary:
    // 41 00 42 00 00 00, low byte first, ends with the third unit after 48 bits, although two zero
    // bytes already meet at byte 3. Lengths too large for the field are held at INT32_MAX instead
    // of wrapping round.
    const std::vector<DecodeCase> cases = {
        {"a byte", u32, "", 8, -1, -1, "62F190", 1, 0, true, 1, "241", 8, ""},
        {"the high nibble", u32, "", 4, -1, -1, "62F190", 1, 4, true, 1, "15", 4, ""},
        {"the low nibble", u32, "", 4, -1, -1, "62F190", 1, 0, true, 1, "1", 4, ""},
        {"low byte first", std::string(kStd) + Attr("A_UINT32", "IS-HIGHLOW-BYTE-ORDER=\"false\""), "", 16, -1, -1,
         "62F190", 1, 0, true, 1, "37105", 16, ""},
        {"32 bits", u32, "", 32, -1, -1, "FFFFFFFF", 0, 0, true, 1, "4294967295", 32, ""},
        {"past the end", u32, "", 16, -1, -1, "62F190", 2, 0, false, 2, "", 16, ""},
        {"an odd PDU text", u32, "", 8, -1, -1, "62F", 1, 0, false, 2, "", 8, ""},
        {"a position far beyond the end", u32, "", 8, -1, -1, "62F190", INT32_MAX, 7, false, 2, "", 8, ""},
        {"a signed byte", std::string(kStd) + Attr("A_INT32"), "", 8, -1, -1, "FF", 0, 0, true, 1, "-1", 8, ""},
        {"a signed 12-bit value", std::string(kStd) + Attr("A_INT32"), "", 12, -1, -1, "07FF", 0, 0, true, 1, "2047", 12, ""},
        {"A_INT32 of 40 bits", std::string(kStd) + Attr("A_INT32"), "", 40, -1, -1, "0102030405", 0, 0, false, 0, "", 40,
         kErrLengthMismatchesType},
        {"A_UINT32 of 0 bits", u32, "", 0, -1, -1, "01", 0, 0, false, 0, "", 0, kErrLengthMismatchesType},
        {"a bit length the engine cannot give", u32, "", -1, -1, -1, "01", 0, 0, false, 0, "", -1, kErrLengthMismatchesType},
        {"a double", std::string(kStd) + Attr("A_FLOAT64"), "", 64, -1, -1, "3FF8000000000000", 0, 0, true, 1, "1.5", 64, ""},
        {"a single", std::string(kStd) + Attr("A_FLOAT32"), "", 32, -1, -1, "3FC00000", 0, 0, true, 1, "1.5", 32, ""},
        {"a single of 16 bits", std::string(kStd) + Attr("A_FLOAT32"), "", 16, -1, -1, "3FC0", 0, 0, false, 0, "", 16,
         kErrLengthMismatchesType},
        {"BCD-P", std::string(kStd) + Attr("A_UINT32", "BASE-TYPE-ENCODING=\"BCD-P\""), "", 16, -1, -1, "0123", 0, 0, true, 1,
         "0123", 16, ""},
        {"BCD-P out of digits", std::string(kStd) + Attr("A_UINT32", "BASE-TYPE-ENCODING=\"BCD-P\""), "", 8, -1, -1, "A1", 0,
         0, false, 0, "", 8, kErrBcdPCoding},
        {"BCD-UP", std::string(kStd) + Attr("A_UINT32", "BASE-TYPE-ENCODING=\"BCD-UP\""), "", 16, -1, -1, "0109", 0, 0, true,
         1, "19", 16, ""},
        {"BCD-UP out of digits", std::string(kStd) + Attr("A_UINT32", "BASE-TYPE-ENCODING=\"BCD-UP\""), "", 16, -1, -1,
         "0A09", 0, 0, false, 0, "", 16, kErrBcdUpCoding},
        {"an encoding without a decoding", std::string(kStd) + Attr("A_UINT32", "BASE-TYPE-ENCODING=\"SM\""), "", 8, -1, -1,
         "01", 0, 0, false, 0, "", 8, ""},
        {"2C decodes as its base type", std::string(kStd) + Attr("A_INT32", "BASE-TYPE-ENCODING=\"2C\""), "", 8, -1, -1,
         "80", 0, 0, true, 1, "-128", 8, ""},
        {"a fixed text", std::string(kStd) + Attr("A_ASCIISTRING"), "", 16, -1, -1, "4142", 0, 0, true, 1, "AB", 16, ""},
        {"a fixed text of control bytes is empty and valid", std::string(kStd) + Attr("A_ASCIISTRING"), "", 16, -1, -1,
         "0102", 0, 0, true, 1, "", 16, ""},
        {"a text of 12 bits", std::string(kStd) + Attr("A_ASCIISTRING"), "", 12, -1, -1, "4142", 0, 0, false, 0, "", 12,
         kErrLengthMismatchesType},
        {"UTF-8", std::string(kStd) + Attr("A_UTF8STRING"), "", 24, -1, -1, "414200", 0, 0, true, 1, "AB", 24, ""},
        {"UTF-8 that starts with a zero byte", std::string(kStd) + Attr("A_UTF8STRING"), "", 16, -1, -1, "0041", 0, 0,
         false, 0, "", 16, kErrUtf8StringType},
        {"UCS-2", std::string(kStd) + Attr("A_UNICODE2STRING"), "", 32, -1, -1, "00410042", 0, 0, true, 1, "AB", 32, ""},
        {"UCS-2 low byte first swaps the bytes of each unit",
         std::string(kStd) + Attr("A_UNICODE2STRING", "IS-HIGHLOW-BYTE-ORDER=\"false\""), "", 32, -1, -1, "41004200", 0, 0,
         true, 1, "AB", 32, ""},
        {"UCS-2 that starts with a zero unit", std::string(kStd) + Attr("A_UNICODE2STRING"), "", 32, -1, -1, "00000041", 0,
         0, false, 0, "", 32, kErrAsciiStringType},
        {"UCS-2 of 24 bits", std::string(kStd) + Attr("A_UNICODE2STRING"), "", 24, -1, -1, "004100", 0, 0, false, 0, "", 24,
         kErrLengthMismatchesType},
        {"a byte field", std::string(kStd) + Attr("A_BYTEFIELD"), "", 16, -1, -1, "0a1B", 1 - 1, 0, true, 1, "0A1B", 16, ""},
        {"a byte field of BCD-UP digits", std::string(kStd) + Attr("A_BYTEFIELD", "BASE-TYPE-ENCODING=\"BCD-UP\""), "", 16,
         -1, -1, "0901", 0, 0, true, 1, "0901", 16, ""},
        {"a byte field of BCD-P digits", std::string(kStd) + Attr("A_BYTEFIELD", "BASE-TYPE-ENCODING=\"BCD-P\""), "", 16,
         -1, -1, "0951", 0, 0, true, 1, "0951", 16, ""},
        {"a byte field of BCD-P digits out of range", std::string(kStd) + Attr("A_BYTEFIELD", "BASE-TYPE-ENCODING=\"BCD-P\""),
         "", 16, -1, -1, "09A1", 0, 0, false, 0, "", 16, kErrByteFieldType},
        {"a variable single of three bytes", std::string(kMinMax) + Attr("A_FLOAT32"), "", -1, 3, 3, "3FC000", 0, 0, false, 0,
         "", 24, kErrIeee754Coding},
        {"an empty byte field", std::string(kStd) + Attr("A_BYTEFIELD"), "", 0, -1, -1, "01", 0, 0, false, 0, "", 0,
         kErrByteFieldType},
        {"another base data type", std::string(kStd) + Attr("A_UNICODE4"), "", 8, -1, -1, "01", 0, 0, false, 0, "", 8, ""},
        {"another coded type", "xsi:type=\"FANCY-LENGTH-TYPE\" " + Attr("A_UINT32"), "", 8, -1, -1, "01", 0, 0, false, 0, "",
         0, ""},
        {"no coded type at all", Attr("A_UINT32"), "", 8, -1, -1, "01", 0, 0, false, 0, "", 0, ""},

        {"a condensed mask", u32 + "CONDENSED=\"true\"", "<BIT-MASK>0F</BIT-MASK>", 8, -1, -1, "AB", 0, 0, true, 1, "11", 8,
         ""},
        {"a mask in place", u32, "<BIT-MASK>0F</BIT-MASK>", 8, -1, -1, "AB", 0, 0, true, 1, "11", 8, ""},
        {"a mask keeping the high bits", u32, "<BIT-MASK>F0</BIT-MASK>", 8, -1, -1, "AB", 0, 0, true, 1, "160", 8, ""},
        {"a mask of the wrong length is ignored", u32, "<BIT-MASK>FF</BIT-MASK>", 16, -1, -1, "ABCD", 0, 0, true, 1, "43981",
         16, ""},
        {"an empty mask is ignored", u32, "<BIT-MASK></BIT-MASK>", 8, -1, -1, "AB", 0, 0, true, 1, "171", 8, ""},
        {"an odd mask is ignored", u32, "<BIT-MASK>0F0</BIT-MASK>", 8, -1, -1, "AB", 0, 0, true, 1, "171", 8, ""},
        {"a mask for 12 bits", u32, "<BIT-MASK>F0F</BIT-MASK>", 12, -1, -1, "0ABC", 0, 0, true, 1, "2572", 12, ""},

        {"a zero-terminated text", ascii, "", -1, 1, 10, "414200FF", 0, 0, true, 1, "AB", 24, ""},
        {"the terminator inside the minimum is data", ascii, "", -1, 3, 10, "414200FF", 0, 0, true, 1, "AB\xFF", 32, ""},
        {"a text up to its maximum", ascii, "", -1, 1, 2, "41424344", 0, 0, true, 1, "AB", 16, ""},
        {"a text to the end of the PDU", std::string(kMinMax) + Attr("A_ASCIISTRING", "TERMINATION=\"END-OF-PDU\""), "", -1,
         1, 255, "62414243", 1, 0, true, 1, "ABC", 24, ""},
        {"an FF-terminated text", std::string(kMinMax) + Attr("A_ASCIISTRING", "TERMINATION=\"HEX-FF\""), "", -1, 0, 8,
         "41FF42", 0, 0, true, 1, "A", 16, ""},
        {"a lower-case terminator is data", std::string(kMinMax) + Attr("A_ASCIISTRING", "TERMINATION=\"HEX-FF\""), "", -1, 0,
         8, "41ff42", 0, 0, true, 1, "A\xFF" "B", 24, ""},
        {"a zero-terminated UCS-2 text", std::string(kMinMax) + Attr("A_UNICODE2STRING", "TERMINATION=\"ZERO\""), "", -1, 2,
         20, "0041004200000043", 0, 0, true, 1, "AB", 48, ""},
        {"a low-byte-first UCS-2 text",
         std::string(kMinMax) + Attr("A_UNICODE2STRING", "TERMINATION=\"ZERO\" IS-HIGHLOW-BYTE-ORDER=\"false\""), "", -1, 2,
         20, "410042000000", 0, 0, true, 1, "AB", 48, ""},
        {"a variable byte field", std::string(kMinMax) + Attr("A_BYTEFIELD", "TERMINATION=\"ZERO\""), "", -1, 1, 4,
         "0A0B00", 0, 0, true, 1, "0A0B", 24, ""},
        {"a variable number low byte first", std::string(kMinMax) + Attr("A_UINT32", "IS-HIGHLOW-BYTE-ORDER=\"false\""), "",
         -1, 1, 2, "3412", 0, 0, true, 1, "4660", 16, ""},
        {"too few bytes for the minimum", ascii, "", -1, 4, 10, "62414200", 1, 0, false, 2, "", 32, kErrPduBelowMinLength},
        {"a maximum below the minimum", ascii, "", -1, 4, 2, "414200", 0, 0, false, 2, "", 0, kErrBadMinMaxLength},
        {"a maximum of 0", ascii, "", -1, 0, 0, "414200", 0, 0, false, 2, "", 0, kErrBadMinMaxLength},
        {"no minimum", ascii, "", -1, -1, 10, "414200", 0, 0, false, 2, "", 0, kErrBadMinMaxLength},
        {"no maximum reads to the end", std::string(kMinMax) + Attr("A_ASCIISTRING"), "", -1, 0, -1, "414243", 0, 0, true, 1,
         "ABC", 24, ""},
        {"a huge minimum", ascii, "", -1, INT32_MAX, INT32_MAX, "4142", 0, 0, false, 2, "", INT32_MAX, kErrPduBelowMinLength},
        {"an empty signed number", std::string(kMinMax) + Attr("A_INT32", "TERMINATION=\"ZERO\""), "", -1, 0, 4, "00", 0, 0,
         false, 0, "", 8, ""},
        {"an empty unsigned number", std::string(kMinMax) + Attr("A_UINT32", "TERMINATION=\"ZERO\""), "", -1, 0, 4, "00", 0,
         0, true, 1, "0", 8, ""},

        {"a leading length", std::string(kLeading) + Attr("A_ASCIISTRING"), "<BIT-LENGTH>8</BIT-LENGTH>", -1, -1, -1,
         "0341424399", 0, 0, true, 1, "ABC", 32, ""},
        {"a 16-bit leading length", std::string(kLeading) + Attr("A_BYTEFIELD"), "<BIT-LENGTH>16</BIT-LENGTH>", -1, -1, -1,
         "6200020A0B", 1, 0, true, 1, "0A0B", 32, ""},
        {"a leading length of 0", std::string(kLeading) + Attr("A_ASCIISTRING"), "<BIT-LENGTH>8</BIT-LENGTH>", -1, -1, -1,
         "0041", 0, 0, true, 1, "", 8, ""},
        {"a leading length beyond the PDU", std::string(kLeading) + Attr("A_ASCIISTRING"), "<BIT-LENGTH>8</BIT-LENGTH>", -1,
         -1, -1, "054142", 0, 0, false, 2, "", 48, ""},
        {"a huge leading length", std::string(kLeading) + Attr("A_BYTEFIELD"), "<BIT-LENGTH>32</BIT-LENGTH>", -1, -1, -1,
         "FFFFFFFF41", 0, 0, false, 2, "", INT32_MAX, ""},
        {"a leading length field past the end", std::string(kLeading) + Attr("A_ASCIISTRING"),
         "<BIT-LENGTH>16</BIT-LENGTH>", -1, -1, -1, "00", 0, 0, false, 2, "", 0, ""},
        {"a leading length without its width", std::string(kLeading) + Attr("A_ASCIISTRING"), "", -1, -1, -1, "0141", 0, 0,
         false, 0, "", 0, ""},
        {"a leading length too wide for the type", std::string(kLeading) + Attr("A_UINT32"), "<BIT-LENGTH>8</BIT-LENGTH>",
         -1, -1, -1, "050102030405", 0, 0, false, 0, "", 48, kErrLengthMismatchesType},
    };
    for (const DecodeCase& c : cases) {
        // Adds the row's description to a failure message, as the checks below share the same
        // lines for the whole table.
        SCOPED_TRACE(c.what);
        value.element.SetDataObject(DataObject(c.codedType, c.codedChildren));
        // The three lengths are written for every row, including the -1 values, because the
        // element outlives the row and would otherwise keep the lengths of the one before.
        value.element.bitLength = c.bitLength;
        value.element.minLength = c.minLength;
        value.element.maxLength = c.maxLength;
        MatchParamInfo record = RecordFor(c.pdu);
        EXPECT_EQ(Run(record, c.bytePos, c.bitPos), c.result);
        EXPECT_EQ(record.IsMatched, c.isMatched);
        EXPECT_EQ(record.Code, c.code);
        EXPECT_EQ(record.matchLen, c.matchLen);
        EXPECT_EQ(record.Err, c.err);
        // The name is expected even where decoding fails, so the cell fills it in independently of
        // the outcome as long as there is a data object.
        EXPECT_EQ(record.name, "Value");
    }
}

// The length comes from the physical value of another record, found by its link text, and counts
// bytes: a Phy of 2 makes the value 2 * 8 = 16 bits long. Read from byte 1, the bytes 12 34 give
// 0x1234 = 4660.
TEST_F(MatchCellObjTest, TakesTheLengthFromTheLengthKeysRecord)
{
    value.element.SetDataObject(
        DataObject(std::string(kParamLength) + Attr("A_UINT32"), "<LENGTH-KEY-REF ID-REF=\"LK.Count\"/>"));
    // The engine offers no length, so a match can succeed only through the record of the length
    // key.
    value.element.bitLength = -1;
    MatchParamInfo key = Filed(1, -1, 0, 0, 8);
    key.LookupText = "LK.Count";
    key.Phy = "2";
    // The key's record must be filed before the match, as the cell looks it up among the records
    // already stored under the table key.
    mediator.StoreValueRecord("key-1", key, false);

    MatchParamInfo record = RecordFor("0212345678");
    EXPECT_TRUE(Run(record, 1, 0));
    EXPECT_EQ(record.Code, "4660");
    EXPECT_EQ(record.matchLen, 16);

    // The first PDU byte stays 02 in these cases, yet they must fail. That shows the length is
    // taken from the filed record and not read again from the PDU.
    const struct {
        const char* what;
        std::string lookup, phy;
    } failing[] = {
        {"no record of that link text", "LK.Other", "2"},
        {"a length that is not a number", "LK.Count", "two"},
        {"a negative length", "LK.Count", "-1"},
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.what);
        // The earlier table has to go first. Otherwise the valid record filed under LK.Count could
        // still be found, and the case with another link text would succeed.
        mediator.RemoveValueTable("key-1");
        key.LookupText = c.lookup;
        key.Phy = c.phy;
        mediator.StoreValueRecord("key-1", key, false);
        MatchParamInfo again = RecordFor("0212345678");
        EXPECT_FALSE(Run(again, 1, 0));
        // A length that cannot be found or used gives 0 rather than 2, as the PDU itself is not
        // too short, and it leaves no error text.
        EXPECT_EQ(again.IsMatched, 0);
        EXPECT_EQ(again.Err, "");
        EXPECT_EQ(again.Code, "");
    }
    // This record names a table key under which nothing was filed; the match must fail just as it
    // does for a missing record.
    MatchParamInfo noTable = RecordFor("0212345678", "key-without-table");
    EXPECT_FALSE(Run(noTable, 1, 0));
}

// With the PDU used up, an empty value is accepted only for a MIN-MAX-LENGTH-TYPE whose minimum is
// 0. A minimum of one byte gives 2, and so does a fixed length, even though minLength is 0 there
// as well.
TEST_F(MatchCellObjTest, AValueThatMayBeEmptyIsPresentAtTheEndOfThePdu)
{
    // The value starts after the one byte filed before it, where the PDU ends.
    mediator.StoreValueRecord("key-1", Filed(1, -1, 0, 0, 8), false);
    const struct {
        const char* what;
        std::string codedType;
        std::int32_t minLength;
        bool result;
        std::int32_t isMatched;
    } cases[] = {
        {"no minimum length", std::string(kMinMax) + Attr("A_ASCIISTRING", "TERMINATION=\"END-OF-PDU\""), 0, true, 1},
        {"a minimum of one byte", std::string(kMinMax) + Attr("A_ASCIISTRING", "TERMINATION=\"END-OF-PDU\""), 1, false,
         2},
        {"a fixed length", std::string(kStd) + Attr("A_ASCIISTRING"), 0, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        value.element.SetDataObject(DataObject(c.codedType));
        // Matters for the fixed-length case, which needs 8 bits that the PDU no longer has.
        value.element.bitLength = 8;
        value.element.minLength = c.minLength;
        value.element.maxLength = 10;
        MatchParamInfo record = RecordFor("62");
        record.ID = 2;
        record.StartBytePos = 1;
        record.StartBitPos = 0;
        // The position is left to the cell. It must come out as byte 1, which is the size of the
        // one-byte PDU, so there is nothing left to read.
        EXPECT_EQ(Run(record, -1, -1), c.result);
        EXPECT_EQ(record.IsMatched, c.isMatched);
        EXPECT_EQ(record.Code, "");
        EXPECT_EQ(record.Err, "");
        EXPECT_EQ(record.BytePos, 1);
    }
}

// The limits are 0 to 255, with one scale inside them that is valid (100 to 150) and one that is
// not (200 to 255). A number has to lie within the limits and must not fall into a scale marked as
// not valid; lying in no scale at all is fine.
TEST_F(MatchCellObjTest, TestsTheCodedValueAgainstTheInternalConstraint)
{
    using namespace testsupport::constraintengine;
    FakeInterval limits;
    limits.lower = MakeValueText(5, "0");
    limits.upper = MakeValueText(5, "255");
    FakeInterval highRange;
    highRange.lower = MakeValueText(5, "200");
    highRange.upper = MakeValueText(5, "255");
    FakeInterval midRange;
    midRange.lower = MakeValueText(5, "100");
    midRange.upper = MakeValueText(5, "150");
    FakeIndexedList scales;
    auto* notAvailable = scales.Add<FakeScaleConstraint>("high");
    notAvailable->interval = &highRange;
    notAvailable->validity = kOdxNotAvailable;
    // This text becomes the record's error when a value falls into the scale, in place of the
    // general out-of-limits text.
    notAvailable->validityText = "signal not available";
    auto* valid = scales.Add<FakeScaleConstraint>("mid");
    valid->interval = &midRange;
    valid->validity = kOdxValid;
    FakeConstraint constraint;
    constraint.interval = &limits;
    constraint.scaleList = &scales;
    // The constraint, its intervals and its scale list are linked by address, so they must live as
    // long as matches are made with this element.
    value.element.internalConstraint = &constraint;

    // Worked values: 0x32 = 50 lies in no scale, 0x78 = 120 in the valid one, 0xD2 = 210 in the
    // one not available, and 0x12C = 300 above the upper limit. FFFF is -1 as A_INT32 and so below
    // 0. The byte field holds the same 012C as the failing number and passes, because the test
    // covers numbers only.
    const struct {
        const char* what;
        std::string base, pdu;
        bool result;
        std::string err;
    } cases[] = {
        {"inside, in no scale", "A_UINT32", "0032", true, ""},
        {"inside, in a valid scale", "A_UINT32", "0078", true, ""},
        {"inside, in a scale that is not valid", "A_UINT32", "00D2", false, "signal not available"},
        {"above the interval", "A_UINT32", "012C", false, kErrInternalOutOfLimits},
        {"below the interval", "A_INT32", "FFFF", false, kErrInternalOutOfLimits},
        {"a text is not tested", "A_ASCIISTRING", "4142", true, ""},
        {"a double is not tested", "A_BYTEFIELD", "012C", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        value.element.SetDataObject(DataObject(std::string(kStd) + Attr(c.base)));
        // 16 bits leave room for values beyond the upper limit of 255, which one byte could not
        // reach.
        value.element.bitLength = 16;
        MatchParamInfo record = RecordFor(c.pdu);
        EXPECT_EQ(Run(record, 0, 0), c.result);
        EXPECT_EQ(record.Err, c.err);
        EXPECT_EQ(record.IsMatched, c.result ? 1 : 0);
    }

    // A constraint that cannot be read violates nothing.
    limits.failLimits = true;
    // The last case left a byte field behind, which is not tested against the constraint. The type
    // must go back to a number, or this match would succeed without touching the limits.
    value.element.SetDataObject(DataObject(std::string(kStd) + Attr("A_UINT32")));
    MatchParamInfo record = RecordFor("012C");
    EXPECT_TRUE(Run(record, 0, 0));
    // The same 300 was refused above while the limits could be read.
    EXPECT_EQ(record.Code, "300");
}

TEST_F(MatchCellObjTest, HandsTheCodedTextToTheComputationMethod)
{
    // The coefficients mean (1 + 2 * x) / 1 for x from 0 to 100: 5 gives 11, while FF = 255 lies
    // outside the scale. Four categories share this scale, so their rows differ in category and
    // error text, not in the arithmetic.
    const std::string scale = "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE>"
                              "<LOWER-LIMIT>0</LOWER-LIMIT><UPPER-LIMIT>100</UPPER-LIMIT>"
                              "<COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>1</V><V>2</V></COMPU-NUMERATOR>"
                              "<COMPU-DENOMINATOR><V>1</V></COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS>"
                              "</COMPU-SCALE></COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>";
    // A single point that maps 5 to 12. With no second point there is nothing to interpolate
    // towards, so 6 finds no match.
    const std::string tabIntp = "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE>"
                                "<LOWER-LIMIT>5</LOWER-LIMIT><UPPER-LIMIT>5</UPPER-LIMIT>"
                                "<COMPU-CONST><V>12</V></COMPU-CONST></COMPU-SCALE></COMPU-SCALES>"
                                "</COMPU-INTERNAL-TO-PHYS>";
    // Without a method, or with an unknown category, the match still succeeds and Phy stays empty.
    // A known method that gives no value makes the match fail, with the error text of its
    // category; COMPUCODE fails without a text.
    const struct {
        const char* what;
        std::string compu, physical, pdu;
        std::int32_t radix;
        bool result;
        std::string phy, err;
    } cases[] = {
        {"no method", "", "", "05", 10, true, "", ""},
        {"an unknown category", "<CATEGORY>FANCY</CATEGORY>", "", "05", 10, true, "", ""},
        {"identical in decimal", "<CATEGORY>IDENTICAL</CATEGORY>", "A_UINT32", "05", 10, true, "5", ""},
        {"identical in hexadecimal", "<CATEGORY>IDENTICAL</CATEGORY>", "A_UINT32", "FF", 16, true, "FF", ""},
        {"identical without a physical type", "<CATEGORY>IDENTICAL</CATEGORY>", "", "05", 10, false, "",
         kErrCompuIdentical},
        {"linear", "<CATEGORY>LINEAR</CATEGORY>" + scale, "", "05", 10, true, "11", ""},
        {"linear outside its scale", "<CATEGORY>LINEAR</CATEGORY>" + scale, "", "FF", 10, false, "", kErrCompuLinear},
        {"scale-linear", "<CATEGORY>SCALE-LINEAR</CATEGORY>" + scale, "", "05", 10, true, "11", ""},
        {"rational", "<CATEGORY>RAT-FUNC</CATEGORY>" + scale, "", "FF", 10, false, "", kErrCompuRatFunc},
        {"tab-intp", "<CATEGORY>TAB-INTP</CATEGORY>" + tabIntp, "", "05", 10, true, "12", ""},
        {"tab-intp without a match", "<CATEGORY>TAB-INTP</CATEGORY>" + tabIntp, "", "06", 10, false, "",
         kErrCompuTabIntp},
        {"scale-rat-func", "<CATEGORY>SCALE-RAT-FUNC</CATEGORY>" + scale, "", "05", 10, true, "11", ""},
        {"scale-rat-func outside its scale", "<CATEGORY>SCALE-RAT-FUNC</CATEGORY>" + scale, "", "FF", 10, false, "",
         kErrCompuScaleRatFunc},
        {"compucode", "<CATEGORY>COMPUCODE</CATEGORY>", "", "05", 10, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The bit length is not set in this test, so the one-byte PDUs rely on the length the
        // parameter starts with.
        value.element.SetDataObject(DataObject(std::string(kStd) + Attr("A_UINT32"), "", c.compu, c.physical));
        value.element.radix = c.radix;
        MatchParamInfo record = RecordFor(c.pdu);
        EXPECT_EQ(Run(record, 0, 0), c.result);
        EXPECT_EQ(record.Phy, c.phy);
        // The radix shapes only the physical text: FF with radix 16 gives Phy FF but Code 255.
        // When the computation fails, Code is expected empty too, although the bytes themselves
        // could be decoded.
        EXPECT_EQ(record.Code, c.result ? std::to_string(HexToUInt64(c.pdu)) : "");
        EXPECT_EQ(record.Err, c.err);
        EXPECT_EQ(record.IsMatched, c.result ? 1 : 0);
    }
}

TEST_F(MatchCellObjTest, ATextTableGivesTheTextOfTheCodedValueOrItsDefault)
{
    using namespace testsupport::constraintengine;
    FakeIndexedList elements;
    // The table elements keep the plain address of their interval. Holding the intervals by
    // unique_ptr keeps those addresses valid when the vector grows.
    std::vector<std::unique_ptr<FakeInterval>> intervals;
    for (int i = 0; i < 3; ++i) {
        intervals.push_back(std::make_unique<FakeInterval>());
        // Lower and upper limit are the same, so entry i covers exactly the coded value i, and 7
        // lies outside the three entries.
        intervals.back()->lower = MakeValueText(5, std::to_string(i));
        intervals.back()->upper = MakeValueText(5, std::to_string(i));
        elements.Add<FakeTextTableElement>("state" + std::to_string(i))->interval = intervals.back().get();
    }
    value.element.textTable = &elements;
    value.element.dataType = 18;
    const std::string table = "<CATEGORY>TEXTTABLE</CATEGORY>";
    // The default text stands in when no entry covers the value. It turns what would be a failure
    // into a match without an error text.
    const std::string withDefault = table + "<COMPU-INTERNAL-TO-PHYS><COMPU-DEFAULT-VALUE><VT>unknown</VT>"
                                            "</COMPU-DEFAULT-VALUE></COMPU-INTERNAL-TO-PHYS>";
    const struct {
        const char* what;
        std::string compu, pdu;
        bool result;
        std::string phy, err;
    } cases[] = {
        {"an entry", table, "01", true, "long state1", ""},
        {"no entry", table, "07", false, "", kErrCompuTextTable},
        {"no entry, the default text", withDefault, "07", true, "unknown", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        value.element.SetDataObject(DataObject(std::string(kStd) + Attr("A_UINT32"), "", c.compu));
        MatchParamInfo record = RecordFor(c.pdu);
        EXPECT_EQ(Run(record, 0, 0), c.result);
        EXPECT_EQ(record.Phy, c.phy);
        EXPECT_EQ(record.Err, c.err);
    }
}

// The constant is compared with the physical value as text, not as a number. 0C decodes to 12, so
// the constant 12 matches, while 0C and 012 do not, although they could be read as the same
// number.
TEST_F(MatchCellObjTest, APhysicalConstantOtherThanTheDecodedValueIsNotValid)
{
    value.element.SetDataObject(DataObject(std::string(kStd) + Attr("A_UINT32"), "", "<CATEGORY>IDENTICAL</CATEGORY>",
                                           "A_UINT32"));
    value.element.parameterType = testsupport::kPhysConst;
    const struct {
        const char* constant;
        std::int32_t isMatched;
    } cases[] = {{"12", 1}, {"0C", 0}, {"012", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.constant);
        testsupport::WriteValue(&value.element.defaultValue, 5, c.constant);
        MatchParamInfo record = RecordFor("0C");
        // A differing constant does not make the call fail: it returns true and keeps Phy, and
        // only IsMatched drops to 0. Callers have to look at both.
        EXPECT_TRUE(Run(record, 0, 0));
        EXPECT_EQ(record.Phy, "12");
        EXPECT_EQ(record.IsMatched, c.isMatched);
    }
}

// An empty data object ends the match before any decoding. The positions, passed as -1, are still
// resolved to 0, while Phy keeps its earlier content and the name stays empty.
TEST_F(MatchCellObjTest, WithoutADataObjectTheRecordKeepsOnlyItsPosition)
{
    value.element.SetDataObject("");
    MatchParamInfo record = RecordFor("62F190");
    record.Phy = "before";
    EXPECT_FALSE(Run(record, -1, -1));
    EXPECT_EQ(record.Phy, "before");
    EXPECT_EQ(record.name, "");
    EXPECT_EQ(record.BytePos, 0);
    EXPECT_EQ(record.BitPos, 0);
}

// Failing to read the short name is not a failure of the match: the value is decoded as usual, and
// a name already in the record is neither cleared nor replaced.
TEST_F(MatchCellObjTest, AFailingShortNameLeavesTheNameAsItCame)
{
    value.element.SetDataObject(DataObject(std::string(kStd) + Attr("A_UINT32")));
    value.element.failNames = true;
    MatchParamInfo record = RecordFor("05");
    record.name = "given";
    EXPECT_TRUE(Run(record, 0, 0));
    EXPECT_EQ(record.name, "given");
    EXPECT_EQ(record.Code, "5");
}
