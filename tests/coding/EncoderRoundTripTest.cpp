// Physical value → conversion → encoder → matching gives the physical value back: for every
// coded type the request side writes, at odd bit positions, in both byte orders, over 2^n - 1,
// 2^n and 2^n + 1 at every width the decoder reads.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coding/Convert.h"
#include "coding/Encoder.h"
#include "coding/MatchFacade.h"
#include "platform/CodePage.h"
#include "ConvertFixtures.h"

using namespace convertfixtures;

namespace {

// The stages of one trip in the order they are reached. A stage that is not reached leaves its
// default, so a failed conversion shows as an empty piece and matched false.
struct Trip {
    bool converted = false;
    std::string piece;
    bool matched = false;
    MatchParamInfo decoded;
};

// Converts phy, encodes it at byte 1 behind a byte already matched, and matches the PDU.
Trip RoundTrip(ParameterUnderTest& p, const std::string& phy, std::int32_t bitPosition)
{
    Trip trip;
    // The record, the stored byte and the matched parameter use the same key text, round-trip.
    MatchParamInfo record = RecordWith(phy, "round-trip");
    CFacadeConvertParamMeth facade(&p.mediator);
    trip.converted = facade.Convert(&p.db, record, false);
    // Without a coded value there is nothing to encode, and ExpectRoundTrip stops on converted
    // before it looks at the other fields.
    if (!trip.converted)
        return trip;
    // The encoder gets its bit position through the parameter, the matcher through StartBitPos
    // below. Both must be given the same number, or the value is read from the wrong bits.
    p.engine.bitPosition = bitPosition;
    CCodedValueEncoder encoder;
    trip.piece = encoder.Encode(&p.db, record);

    // Stands for the byte 5A at the head of the PDU: ID 1, eight bits long, already matched. The
    // parameter under test follows it as ID 2 at byte 1.
    MatchParamInfo before;
    before.ID = 1;
    before.matchLen = 8;
    before.IsMatched = MatchParamInfo::kValid;
    before.Key = "round-trip";
    // Callers run many values through one ParameterUnderTest, so the table left by the trip before
    // has to go before this one stores its records.
    p.mediator.RemoveValueTable("round-trip");
    p.mediator.StoreValueRecord("round-trip", before, false);

    MatchParamInfo toMatch;
    toMatch.ID = 2;
    toMatch.Key = "round-trip";
    toMatch.StartBytePos = 1;
    toMatch.StartBitPos = bitPosition;
    // PDU and piece are hex text, two digits a byte. 171 in eight bits gives the piece AB and the
    // PDU 5AAB, in which byte 1 is AB.
    toMatch.PduText = "5A" + trip.piece;
    CFacadeMatchParamMeth match(&p.db, &p.mediator, toMatch);
    trip.matched = match.Match();
    trip.decoded = match.Record();
    return trip;
}

// The assertion leaves only this helper, so the caller's loop goes on with its next value. The
// piece is printed with a failure, which shows whether the encoder or the matcher went wrong.
void ExpectRoundTrip(ParameterUnderTest& p, const std::string& phy, std::int32_t bitPosition,
                     const std::string& expected, const std::string& what)
{
    const Trip trip = RoundTrip(p, phy, bitPosition);
    ASSERT_TRUE(trip.converted) << what << ": " << phy;
    EXPECT_TRUE(trip.matched) << what << ": " << phy << " as " << trip.piece << " " << trip.decoded.Err;
    EXPECT_EQ(trip.decoded.Phy, expected) << what << ": " << phy << " as " << trip.piece;
}

std::string HighLow(bool highLow)
{
    // High-low is tested by leaving the attribute out, so these cases also hold the default byte
    // order in place.
    return highLow ? "" : "IS-HIGHLOW-BYTE-ORDER=\"false\"";
}

}  // namespace

TEST(EncoderRoundTripTest, UnsignedIntegersAtEveryWidthPositionAndByteOrder)
{
    for (std::int32_t width = 1; width <= 32; ++width) {
        for (bool highLow : {true, false}) {
            // A new parameter for each width and byte order, so no setting or stored record
            // carries over from the combination before.
            ParameterUnderTest p;
            p.engine.SetDataObject(
                DataObject(Standard("A_UINT32", HighLow(highLow)), PhysicalType("A_UINT32"), Compu("IDENTICAL")));
            // The test gives the width to the parameter alone and never sets matchLen on the
            // record itself.
            p.engine.bitLength = width;
            // The largest value of the width, added here because the loop below reaches 2^k - 1
            // only for k below width. Shifting a 64-bit one keeps width 32 in range.
            std::vector<std::uint64_t> values = {(std::uint64_t(1) << width) - 1};
            // Takes the neighbours of each power of two and drops those that don't fit. At width 1
            // the candidates are 0, 1 and 2, and 2 is dropped because 2 >> 1 is not zero.
            // Duplicates stay in the list and just run twice.
            for (std::int32_t k = 0; k < width; ++k)
                for (std::uint64_t v : {(std::uint64_t(1) << k) - 1, std::uint64_t(1) << k, (std::uint64_t(1) << k) + 1})
                    if (!(v >> width))
                        values.push_back(v);
            // The position decides how many bytes the value touches: 32 bits at position 7 take 39
            // bits, so five bytes instead of four.
            for (std::int32_t position : {0, 1, 5, 7})
                for (std::uint64_t v : values)
                    ExpectRoundTrip(p, std::to_string(v), position, std::to_string(v),
                                    "width " + std::to_string(width) + " position " + std::to_string(position) +
                                        (highLow ? " high-low" : " low-high"));
        }
    }
}

TEST(EncoderRoundTripTest, SignedIntegersAtEveryWidth)
{
    for (std::int32_t width = 2; width <= 32; ++width) {
        ParameterUnderTest p;
        p.engine.SetDataObject(DataObject(Standard("A_INT32"), PhysicalType("A_INT32"), Compu("IDENTICAL")));
        p.engine.bitLength = width;
        // Half the range, in 64 bits so that width 32 does not overflow. Width 8 gives 128 and
        // tests -128, -127, -1, 0 and 127; width 2 gives 2 and tests -2, -1, -1, 0 and 1.
        const std::int64_t half = std::int64_t(1) << (width - 1);
        for (std::int64_t v : {-half, -half + 1, std::int64_t(-1), std::int64_t(0), half - 1})
            ExpectRoundTrip(p, std::to_string(v), 3, std::to_string(v), "signed width " + std::to_string(width));
    }
}

TEST(EncoderRoundTripTest, DisplayRadixesAndBcd)
{
    {
        ParameterUnderTest p;
        p.engine.SetDataObject(DataObject(Standard("A_UINT32"), PhysicalType("A_UINT32", "HEX"), Compu("IDENTICAL")));
        p.engine.bitLength = 16;
        p.engine.radix = 16;
        // Sixteen bits are four hex digits, so the leading zero has to come back too.
        ExpectRoundTrip(p, "0ABC", 0, "0ABC", "hex");
    }
    {
        ParameterUnderTest p;
        p.engine.SetDataObject(DataObject(Standard("A_UINT32"), PhysicalType("A_UINT32", "BIN"), Compu("IDENTICAL")));
        p.engine.bitLength = 8;
        p.engine.radix = 2;
        ExpectRoundTrip(p, "10100101", 0, "10100101", "binary");
    }
    for (const std::string encoding : {"BCD-P", "BCD-UP"}) {
        ParameterUnderTest p;
        p.engine.SetDataObject(DataObject(Standard("A_UINT32", "BASE-TYPE-ENCODING=\"" + encoding + "\""),
                                          PhysicalType("A_UINT32"), Compu("IDENTICAL")));
        p.engine.bitLength = 16;
        // Sixteen bits hold four packed digits of four bits, or two unpacked digits of eight bits,
        // hence the shorter value for BCD-UP.
        ExpectRoundTrip(p, encoding == "BCD-P" ? "1234" : "12", 0, encoding == "BCD-P" ? "1234" : "12", encoding);
    }
}

TEST(EncoderRoundTripTest, LinearAndTextTableValues)
{
    {
        ParameterUnderTest p;
        p.engine.SetDataObject(DataObject(Standard("A_UINT32"), PhysicalType("A_FLOAT64"),
                                          Compu("LINEAR", Scale("", "", {"-40", "0.5"}))));
        p.engine.bitLength = 8;
        p.engine.dataType = 5;
        p.engine.decimalPlaces = 1;
        // The scale is physical = -40 + 0.5 * coded. The four texts therefore stand for the coded
        // values 0, 80, 255 and 1, which include both ends of eight bits. One decimal place is
        // needed for the texts to come back as written.
        for (const std::string phy : {"-40.0", "0.0", "87.5", "-39.5"})
            ExpectRoundTrip(p, phy, 0, phy, "linear");
    }
    {
        ParameterUnderTest p;
        const std::string scales =
            TextScale("0", "0", "off") + TextScale("1", "1", "on") + TextScale("2", "4", "many", "3");
        p.engine.SetDataObject(
            DataObject(Standard("A_UINT32"), PhysicalType("A_UNICODE2STRING"), Compu("TEXTTABLE", scales)));
        p.engine.bitLength = 4;
        const Trip trip = RoundTrip(p, "on", 0);
        ASSERT_TRUE(trip.converted);
        // The text on has the coded value 1. Its four bits are padded to a whole byte, so the
        // piece has two digits.
        EXPECT_EQ(trip.piece, "01");
    }
}

TEST(EncoderRoundTripTest, TextsAndByteFields)
{
    // bitLength counts bits, the two limits count bytes. -1 marks a length that the case does not
    // give, as with a terminated text or a leading length field.
    struct TextCase {
        const char* name;
        std::string codedType, physicalType, phy;
        std::int32_t bitLength, minBytes, maxBytes;
    };
    // Three characters, each one 16-bit unit in UCS-2, which makes the 48 bits of the two ucs-2
    // cases.
    const std::string chinese = platform::Utf16ToAnsi(u"\u4E2D\u6587") + "A";
    // The two zero-terminated cases differ only in the maximum. With 10 a 00 byte follows abc;
    // with 3 the text fills its maximum, the encoder writes no terminator, and the matcher has to
    // stop by the length.
    const std::vector<TextCase> cases = {
        {"ascii", Standard("A_ASCIISTRING"), "A_UNICODE2STRING", "Hello", 40, -1, -1},
        {"ucs-2", Standard("A_UNICODE2STRING"), "A_UNICODE2STRING", chinese, 48, -1, -1},
        {"ucs-2 low-high", Standard("A_UNICODE2STRING", "IS-HIGHLOW-BYTE-ORDER=\"false\""), "A_UNICODE2STRING",
         chinese, 48, -1, -1},
        {"zero-terminated", CodedType("MIN-MAX-LENGTH-TYPE", "A_ASCIISTRING", "TERMINATION=\"ZERO\""),
         "A_UNICODE2STRING", "abc", -1, 1, 10},
        {"zero-terminated at its maximum", CodedType("MIN-MAX-LENGTH-TYPE", "A_ASCIISTRING", "TERMINATION=\"ZERO\""),
         "A_UNICODE2STRING", "abc", -1, 1, 3},
        {"ff-terminated ucs-2", CodedType("MIN-MAX-LENGTH-TYPE", "A_UNICODE2STRING", "TERMINATION=\"HEX-FF\""),
         "A_UNICODE2STRING", "ab", -1, 0, 10},
        {"leading length", CodedType("LEADING-LENGTH-INFO-TYPE", "A_ASCIISTRING", "", "<BIT-LENGTH>8</BIT-LENGTH>"),
         "A_UNICODE2STRING", "leading", -1, -1, -1},
        {"leading length low-high",
         CodedType("LEADING-LENGTH-INFO-TYPE", "A_BYTEFIELD", "IS-HIGHLOW-BYTE-ORDER=\"false\"",
                   "<BIT-LENGTH>16</BIT-LENGTH>"),
         "A_BYTEFIELD", "A1B2C3", -1, -1, -1},
        {"byte field", Standard("A_BYTEFIELD"), "A_BYTEFIELD", "00FF10", 24, -1, -1},
    };
    for (const auto& c : cases) {
        ParameterUnderTest p;
        p.engine.SetDataObject(DataObject(c.codedType, PhysicalType(c.physicalType), Compu("IDENTICAL")));
        p.engine.bitLength = c.bitLength;
        p.engine.minLength = c.minBytes;
        p.engine.maxLength = c.maxBytes;
        ExpectRoundTrip(p, c.phy, 0, c.phy, c.name);
    }
}
