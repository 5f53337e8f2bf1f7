// The coded-value encoder for every coded type and length kind, bit positions and byte orders,
// the paths without a data object element, and round trips through the decoding codecs over
// 2^n - 1, 2^n and 2^n + 1 for widths of 1 to 64 bits.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coding/Codecs.h"
#include "coding/ConvertCodes.h"
#include "coding/Encoder.h"
#include "coding/TextEncodings.h"
#include "platform/CodePage.h"
#include "ConvertFixtures.h"

using namespace convertfixtures;

namespace {

// One row of a table test. Rows are filled by position, so a new field belongs at the end; put in
// between, it would shift the values of the rows that exist.
struct EncodeCase {
    const char* name;
    std::string codedType;  // DIAG-CODED-TYPE, or "" for a parameter without a data object element
    std::string code;
    // The width in bits on the record. The rows for constants and reserved parameters leave it at
    // 0 and rely on bitLength or on the code's own length.
    std::int32_t matchLen;
    std::string piece;
    bool failed = false;
    std::int32_t bitPosition = 0;
    std::uint32_t parameterType = coding::kParamValue;
    std::uint32_t dataType = 11;
    std::int32_t bitLength = 8;  // the database's, for the paths that read it
    std::int32_t maxLength = -1;
};

struct Encoded {
    std::string piece;
    bool ok;
    std::string error;
};

// Builds a new parameter for each row, so rows do not affect each other. The expected columns,
// piece and failed, are not read here.
Encoded EncodeOne(const EncodeCase& c)
{
    ParameterUnderTest p;
    // Leaving the data object unset sends the encoder down its paths for parameters without an
    // element.
    if (!c.codedType.empty())
        p.engine.SetDataObject(DataObject(c.codedType, PhysicalType("A_UINT32"), Compu("IDENTICAL")));
    p.engine.bitPosition = c.bitPosition;
    p.engine.parameterType = c.parameterType;
    p.engine.dataType = c.dataType;
    p.engine.bitLength = c.bitLength;
    p.engine.maxLength = c.maxLength;
    MatchParamInfo record;
    record.Code = c.code;
    record.matchLen = c.matchLen;
    CCodedValueEncoder encoder;
    Encoded out;
    // TryEncode is used because it reports a raised conversion error as false with a text, where
    // Encode lets it through.
    out.ok = encoder.TryEncode(&p.db, record, out.piece, out.error);
    return out;
}

void Expect(const std::vector<EncodeCase>& cases)
{
    for (const auto& c : cases) {
        const Encoded out = EncodeOne(c);
        EXPECT_EQ(out.piece, c.piece) << c.name;
        // Checked apart from the piece, since an empty piece can also be a success: an empty code
        // places nothing and is no failure.
        EXPECT_EQ(out.ok, !c.failed) << c.name;
    }
}

std::string Uint(const std::string& attributes = "", const std::string& children = "")
{
    return Standard("A_UINT32", attributes, children);
}

}  // namespace

TEST(EncoderTest, NumbersInTheirBitsAndBytes)
{
    // The bit position counts from the low end: 255 in 12 bits is 0FF, and four places up it is
    // 0FF0. Low-high turns the bytes round after that shift, so 4095 becomes FFF0 and then F0FF. A
    // negative number is cut to its width, -3 in three bits being 101, or 05. Widths and positions
    // out of range must fail, and a huge BCD width must be refused before digits are built for it.
    Expect({
        {"empty code places nothing", Uint(), "", 8, ""},
        {"byte", Uint(), "171", 8, "AB"},
        {"bit position", Uint(), "255", 12, "0FF0", false, 4},
        {"high-low", Uint(), "4660", 16, "1234"},
        {"low-high", Uint("IS-HIGHLOW-BYTE-ORDER=\"false\""), "4660", 16, "3412"},
        {"low-high three bytes", Uint("IS-HIGHLOW-BYTE-ORDER=\"false\""), "1193046", 24, "563412"},
        {"low-high with bit position", Uint("IS-HIGHLOW-BYTE-ORDER=\"false\""), "4095", 12, "F0FF", false, 4},
        {"higher bits dropped", Uint(), "256", 8, "00"},
        {"signed -1", Standard("A_INT32"), "-1", 8, "FF"},
        {"signed -128", Standard("A_INT32"), "-128", 8, "80"},
        {"signed 3 bits", Standard("A_INT32"), "-3", 3, "05"},
        {"float 1", Standard("A_FLOAT32"), "1", 32, "3F800000"},
        {"float 16 bits", Standard("A_FLOAT32"), "1", 16, "", true},
        {"double -2.5", Standard("A_FLOAT64"), "-2.5", 64, "C004000000000000"},
        {"packed BCD", Uint("BASE-TYPE-ENCODING=\"BCD-P\""), "1234", 16, "1234"},
        {"packed BCD right-aligned", Uint("BASE-TYPE-ENCODING=\"BCD-P\""), "12", 16, "0012"},
        {"packed BCD too many digits", Uint("BASE-TYPE-ENCODING=\"BCD-P\""), "123", 8, "", true},
        {"unpacked BCD", Uint("BASE-TYPE-ENCODING=\"BCD-UP\""), "12", 16, "0102"},
        {"other encoding", Uint("BASE-TYPE-ENCODING=\"SM\""), "1", 8, "", true},
        {"width 0", Uint(), "1", 0, "", true},
        {"bit position beyond its byte", Uint(), "1", 8, "", true, 8},
        {"BCD wider than 38 digits", Uint("BASE-TYPE-ENCODING=\"BCD-P\""), "1", 1 << 30, "", true},
        {"not a number", Uint(), "x", 8, "", true},
    });
}

// A text must fill its given width exactly. Too long and too short both fail, but with different
// messages, which the test of the failure texts below tells apart.
TEST(EncoderTest, TextsAndByteFields)
{
    const std::string minMaxZero = CodedType("MIN-MAX-LENGTH-TYPE", "A_ASCIISTRING", "TERMINATION=\"ZERO\"");
    const std::string minMaxFf = CodedType("MIN-MAX-LENGTH-TYPE", "A_UNICODE2STRING", "TERMINATION=\"HEX-FF\"");
    const std::string endOfPdu = CodedType("MIN-MAX-LENGTH-TYPE", "A_ASCIISTRING", "TERMINATION=\"END-OF-PDU\"");
    // The terminator is one character of the base type: 00 for ASCII, FFFF for UCS-2. It is left
    // out when the text already has its maximum length, as with AB and a maximum of 2 bytes.
    // Low-high swaps the two bytes inside each UCS-2 unit but reverses a byte field as a whole, so
    // A1B2 becomes B2A1.
    Expect({
        {"ascii", Standard("A_ASCIISTRING"), "AB", 16, "4142"},
        {"ascii longer than its width", Standard("A_ASCIISTRING"), "ABC", 16, "", true},
        {"ascii shorter than its width", Standard("A_ASCIISTRING"), "A", 16, "", true},
        {"zero terminated", minMaxZero, "AB", 16, "414200"},
        {"terminator left out at the maximum length", minMaxZero, "AB", 16, "4142", false, 0, coding::kParamValue, 11, 8,
         2},
        {"ff terminated ucs-2", minMaxFf, "A", 16, "0041FFFF"},
        {"end of pdu", endOfPdu, "AB", 16, "4142"},
        {"ucs-2", Standard("A_UNICODE2STRING"), "AB", 32, "00410042"},
        {"ucs-2 low-high swaps within each unit", Standard("A_UNICODE2STRING", "IS-HIGHLOW-BYTE-ORDER=\"false\""), "AB",
         32, "41004200"},
        {"utf-8", Standard("A_UTF8STRING"), "AB", 16, "4142"},
        {"byte field", Standard("A_BYTEFIELD"), "A1B2", 16, "A1B2"},
        {"byte field of odd digits", Standard("A_BYTEFIELD"), "ABC", 12, "0ABC"},
        {"byte field low-high", Standard("A_BYTEFIELD", "IS-HIGHLOW-BYTE-ORDER=\"false\""), "A1B2", 16, "B2A1"},
        {"unknown base type", Standard("A_WHATEVER"), "1", 8, "", true},
        {"unknown length kind", CodedType("ODD-LENGTH-TYPE", "A_UINT32"), "1", 8, "", true},
    });
}

// Uses characters whose two bytes differ and are both non-zero, so a missing or doubled swap
// cannot go unnoticed. The text is in the platform's code page, the form the encoder takes.
TEST(EncoderTest, UcsTwoLowHighDecodesBackToItsText)
{
    const std::string text = platform::Utf16ToAnsi(u"\u4E2D\u6587") + "A";
    EncodeCase c{"low-high", Standard("A_UNICODE2STRING", "IS-HIGHLOW-BYTE-ORDER=\"false\""), text, 48, ""};
    const Encoded out = EncodeOne(c);
    ASSERT_TRUE(out.ok);
    // The decoder swaps the two bytes of each unit back.
    std::string units = out.piece;
    // A unit is four hex digits, so swapping digit 0 with 2 and 1 with 3 exchanges its bytes: 2D4E
    // becomes 4E2D. Writing the bound as i + 4 <= size avoids an unsigned subtraction that would
    // wrap on a short piece.
    for (std::size_t i = 0; i + 4 <= units.size(); i += 4) {
        std::swap(units[i], units[i + 2]);
        std::swap(units[i + 1], units[i + 3]);
    }
    EXPECT_EQ(Ucs2HexToText(units), text);
}

TEST(EncoderTest, BitMasks)
{
    // A plain mask is an AND: 171 is AB, and AB & 0F is 0B. A condensed mask spreads the value's
    // bits over the mask's set bits, so AB over F0F0 gives A0B0 and the piece takes the mask's 16
    // bits, not the value's 8. In the same way 3 over 81 sets the first and the last bit. A plain
    // mask applies only if it is as wide as the value.
    Expect({
        {"plain mask clears", Uint("", "<BIT-MASK>0F</BIT-MASK>"), "171", 8, "0B"},
        {"condensed mask spreads", Uint("CONDENSED=\"true\"", "<BIT-MASK>F0F0</BIT-MASK>"), "171", 8, "A0B0"},
        {"mask of another width is ignored", Uint("", "<BIT-MASK>0F</BIT-MASK>"), "171", 16, "00AB"},
        {"condensed single bits", Uint("CONDENSED=\"true\"", "<BIT-MASK>81</BIT-MASK>"), "3", 2, "81"},
    });
}

TEST(EncoderTest, LeadingLengthWritesALengthFieldBeforeTheBytes)
{
    // The bits argument is the width of the length field itself, not of the data behind it.
    const auto leading = [](const std::string& base, const std::string& bits, const std::string& attributes = "") {
        return CodedType("LEADING-LENGTH-INFO-TYPE", base, attributes, "<BIT-LENGTH>" + bits + "</BIT-LENGTH>");
    };
    // The length counts bytes, not characters: AB in UCS-2 has the length 4. The width on the
    // record may include the length field or not, so hello gives the same piece for 40 and 48
    // bits. Low-high reverses the length field and the data separately, 0003 to 0300 and A1B2C3 to
    // C3B2A1. A 2-bit field counts to 3, so four bytes fail.
    Expect({
        {"ascii", leading("A_ASCIISTRING", "8"), "hello", 40, "0568656C6C6F"},
        {"length covering the field", leading("A_ASCIISTRING", "8"), "hello", 48, "0568656C6C6F"},
        {"16-bit field", leading("A_BYTEFIELD", "16"), "A1B2C3", 24, "0003A1B2C3"},
        {"16-bit field low-high", leading("A_BYTEFIELD", "16", "IS-HIGHLOW-BYTE-ORDER=\"false\""), "A1B2C3", 24,
         "0300C3B2A1"},
        {"ucs-2", leading("A_UNICODE2STRING", "8"), "AB", 32, "0400410042"},
        {"more bytes than the field counts", leading("A_BYTEFIELD", "2"), "A1B2C3D4", 32, "", true},
        {"no field width", CodedType("LEADING-LENGTH-INFO-TYPE", "A_BYTEFIELD"), "A1", 8, "", true},
    });
}

TEST(EncoderTest, LengthKeyUsersTakeTheLengthTheyWereGiven)
{
    // The length comes from the record, as the encoder is not given the key's value. A1B2 is 16
    // bits, so a length of 24 is an error and the field is not padded.
    const std::string keyed = CodedType("PARAM-LENGTH-INFO-TYPE", "A_BYTEFIELD", "", "<LENGTH-KEY-REF ID-REF=\"n\"/>");
    Expect({
        {"two bytes", keyed, "A1B2", 16, "A1B2"},
        {"length differs", keyed, "A1B2", 24, "", true},
        {"number", CodedType("PARAM-LENGTH-INFO-TYPE", "A_UINT32"), "258", 16, "0102"},
    });
}

TEST(EncoderTest, ParametersWithoutAnElement)
{
    // The code of a reserved parameter is a text of bits, and its length is the width: six bits at
    // position 2 fill one byte, twelve bits take two. A constant is a decimal number written in
    // the digits its bit length needs, so 5 in four bits gives the single digit 5 and 34 in 16
    // bits gives 0022. A trouble code is hex text that must fill its bit length, so 16 bits need
    // four digits.
    Expect({
        {"reserved", "", "000000", 0, "00", false, 2, coding::kParamReserved},
        {"reserved of twelve bits", "", "000000000000", 0, "0000", false, 0, coding::kParamReserved},
        {"reserved beyond its byte", "", "0", 0, "", true, 1 << 30, coding::kParamReserved},
        {"coded constant", "", "5", 0, "5", false, 0, coding::kParamCodedConst, 11, 4},
        {"coded constant of two bytes", "", "34", 0, "0022", false, 0, coding::kParamCodedConst, 11, 16},
        {"trouble code in upper case", "", "0a1b", 0, "0A1B", false, 0, coding::kParamValue,
         coding::kDataTypeTroubleCode, 16},
        {"trouble code not filling its length", "", "0A1", 0, "", true, 0, coding::kParamValue,
         coding::kDataTypeTroubleCode, 16},
        {"trouble code with a comma", "", "0A,B", 0, "", true, 0, coding::kParamValue, coding::kDataTypeTroubleCode, 16},
        {"constant not a number", "", "x", 0, "", true, 0, coding::kParamCodedConst, 11, 8},
    });
}

// Both rows have the code 34, a record length of 0 and a bit length of 8. Only the parameter type
// differs: the constant falls back on the bit length and gives 22, the value does not and fails.
TEST(EncoderTest, ConstantsWithAnElementEncodeAtTheirBitLength)
{
    // A physical constant's record is never set by a client; its width is its bit length.
    Expect({
        {"physical constant", Uint(), "34", 0, "22", false, 0, coding::kParamPhysConst, 11, 8},
        {"value with no length", Uint(), "34", 0, "", true, 0, coding::kParamValue, 11, 8},
    });
}

// 0A1B is hex text, but the element asks for an integer, so reading the number raises an error.
// Encode passes it on to its caller; TryEncode turns it into a false result.
TEST(EncoderTest, TroubleCodeWithAnIntegerElementRaisesTheReadersError)
{
    ParameterUnderTest p;
    p.engine.SetDataObject(DataObject(Uint(), PhysicalType("A_UINT32"), Compu("IDENTICAL")));
    p.engine.dataType = coding::kDataTypeTroubleCode;
    MatchParamInfo record;
    record.Code = "0A1B";
    record.matchLen = 16;
    CCodedValueEncoder encoder;
    EXPECT_THROW(encoder.Encode(&p.db, record), CConversionError);
    // piece starts out filled to show that a failure clears it, so a caller is not left with the
    // piece of an earlier call.
    std::string piece = "old", error;
    EXPECT_FALSE(encoder.TryEncode(&p.db, record, piece, error));
    EXPECT_TRUE(piece.empty());
    EXPECT_FALSE(error.empty());
}

TEST(EncoderTest, FailureTextsAreTheCodePageFormsOfTheirMessages)
{
    EXPECT_EQ(std::string(encoder::kNoBits), platform::Utf8ToAnsi("PHY->INTERNAL获取数据失败;"));
    EXPECT_EQ(std::string(encoder::kBadLength), platform::Utf8ToAnsi("PHY->INTERNAL获取数据的长度错误;"));
    // A is shorter than its 16 bits and gives the length message. ABC is longer and gives the
    // general one, as does an unknown base type.
    EXPECT_EQ(EncodeOne({"", Standard("A_ASCIISTRING"), "A", 16, ""}).error, encoder::kBadLength);
    EXPECT_EQ(EncodeOne({"", Standard("A_ASCIISTRING"), "ABC", 16, ""}).error, encoder::kNoBits);
    EXPECT_EQ(EncodeOne({"", Standard("A_WHATEVER"), "1", 8, ""}).error, encoder::kNoBits);
}

namespace {

// Uses Encode, so a failure that raises nothing comes back as an empty piece, and a conversion
// error ends the calling test.
std::string EncodeCode(ParameterUnderTest& p, const std::string& code, std::int32_t width)
{
    MatchParamInfo record;
    record.Code = code;
    record.matchLen = width;
    CCodedValueEncoder encoder;
    return encoder.Encode(&p.db, record);
}

// The value bits as the decoder takes them from a piece: byte order undone, bit position
// dropped from the end, the last width bits.
std::string ValueBits(std::string piece, std::int32_t width, std::int32_t bitPosition, bool highLow)
{
    // Takes the byte pairs from the end, so F0FF becomes FFF0. The index is unsigned, and the
    // bound i >= 2 stops it before it can wrap below zero.
    if (!highLow) {
        std::string reversed;
        for (std::size_t i = piece.size(); i >= 2; i -= 2)
            reversed.append(piece, i - 2, 2);
        piece = reversed;
    }
    std::string bits = HexToBits(piece);
    // FFF0 at position 4 loses its last four bits, and the last 12 of the rest are FFF, or 4095.
    // What is left in front is padding. The piece must hold at least bitPosition + width bits,
    // otherwise these unsigned subtractions wrap.
    bits.resize(bits.size() - static_cast<std::size_t>(bitPosition));
    return bits.substr(bits.size() - static_cast<std::size_t>(width));
}

}  // namespace

TEST(EncoderTest, UnsignedValuesRoundTripAtEveryWidthPositionAndByteOrder)
{
    for (std::int32_t width = 1; width <= 64; ++width) {
        std::vector<std::uint64_t> values;
        for (std::int32_t k = 0; k < width; ++k) {
            const std::uint64_t power = std::uint64_t(1) << k;
            values.push_back(power - 1);
            values.push_back(power);
            values.push_back(power + 1);
        }
        // Shifting a 64-bit number by 64 is undefined, so the full width takes its maximum from
        // the constant.
        values.push_back(width == 64 ? UINT64_MAX : (std::uint64_t(1) << width) - 1);
        for (std::int32_t position : {0, 3, 7}) {
            for (bool highLow : {true, false}) {
                ParameterUnderTest p;
                p.engine.SetDataObject(DataObject(
                    Uint(highLow ? "" : "IS-HIGHLOW-BYTE-ORDER=\"false\""), PhysicalType("A_UINT32"), Compu("IDENTICAL")));
                p.engine.bitPosition = position;
                for (std::uint64_t v : values) {
                    // The width test must come first for the same reason: at 64 the shift is not
                    // evaluated, and each value fits anyway.
                    if (width < 64 && v >> width)
                        continue;
                    const std::string piece = EncodeCode(p, std::to_string(v), width);
                    ASSERT_EQ(piece.size() % 2, 0u);
                    // The piece is the value and its position rounded up to whole bytes. Width 12
                    // at position 3 gives 22 / 8 * 8 = 16 bits, four hex digits. An assertion,
                    // because ValueBits relies on this length.
                    ASSERT_EQ(piece.size() * 4, static_cast<std::size_t>((width + position + 7) / 8 * 8))
                        << width << "/" << position;
                    EXPECT_EQ(BitsToUnsignedDecimal(ValueBits(piece, width, position, highLow)), std::to_string(v))
                        << "width " << width << " position " << position << " high-low " << highLow;
                }
            }
        }
    }
}

TEST(EncoderTest, SignedValuesRoundTripAtEveryWidth)
{
    for (std::int32_t width = 1; width <= 64; ++width) {
        // The number reader takes -(2^63 - 1) at the lowest.
        const std::int64_t low = width == 64 ? INT64_MIN + 1 : -(std::int64_t(1) << (width - 1));
        // At 64 bits the limit is named directly, since the shifted form would overflow.
        const std::int64_t high = width == 64 ? INT64_MAX : (std::int64_t(1) << (width - 1)) - 1;
        ParameterUnderTest p;
        p.engine.SetDataObject(DataObject(Standard("A_INT32"), PhysicalType("A_INT32"), Compu("IDENTICAL")));
        p.engine.bitPosition = 1;
        for (std::int64_t v : {low, low + 1, std::int64_t(-1), std::int64_t(0), std::int64_t(1), high - 1, high}) {
            // Narrow widths cannot hold the whole list. At width 1 the range is -1 to 0, so the
            // value 1 is passed over.
            if (v < low || v > high)
                continue;
            const std::string piece = EncodeCode(p, std::to_string(v), width);
            EXPECT_EQ(BitsToSignedDecimal(ValueBits(piece, width, 1, true)), std::to_string(v)) << width;
        }
    }
}

TEST(EncoderTest, FloatsAndBcdRoundTrip)
{
    // The third value is the largest float, the fourth the next double above 1. They try the end
    // of the range and the last digit of the mantissa.
    for (const std::string value : {"1.5", "-0.25", "3.4028234663852886e+38", "1.0000000000000002"}) {
        for (std::int32_t width : {32, 64}) {
            ParameterUnderTest p;
            p.engine.SetDataObject(DataObject(Standard(width == 32 ? "A_FLOAT32" : "A_FLOAT64"),
                                              PhysicalType("A_FLOAT64"), Compu("IDENTICAL")));
            const std::string decoded = BitsToFloatText(HexToBits(EncodeCode(p, value, width)));
            // Both sides are brought to float first, because 32 bits cannot hold the double's last
            // digits: 1.0000000000000002 is stored as 1. The comparisons allow a few units in the
            // last place, so the decoded text need not be the same as the input.
            if (width == 32) {
                EXPECT_FLOAT_EQ(static_cast<float>(TextToDouble(decoded)), static_cast<float>(TextToDouble(value)))
                    << value;
            }
            else
                EXPECT_DOUBLE_EQ(TextToDouble(decoded), TextToDouble(value)) << value;
        }
    }
    // Sixteen nines are more than 2^53, so a value that passed through a double on its way would
    // come back as 10000000000000000.
    for (std::int32_t digits = 1; digits <= 16; ++digits) {
        const std::string value(static_cast<std::size_t>(digits), '9');
        ParameterUnderTest p;
        p.engine.SetDataObject(DataObject(Uint("BASE-TYPE-ENCODING=\"BCD-P\""), PhysicalType("A_UINT32"),
                                          Compu("IDENTICAL")));
        const std::string piece = EncodeCode(p, value, digits * 4);
        std::string bits = HexToBits(piece);
        // Digits are right-aligned in whole bytes. Three nines take 12 bits in the piece 0999, so
        // the padding digit in front has to be cut off before the comparison.
        EXPECT_EQ(BcdBitsToDigits(bits.substr(bits.size() - static_cast<std::size_t>(digits) * 4), 4), value);
    }
}
