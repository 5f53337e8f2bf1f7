// The conversion facade and its two cells: trouble codes, decimal places, the length kinds
// (condensed masks, length keys, min-max and leading lengths) and what reaches the caller's
// record on success and on failure.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coding/Convert.h"
#include "coding/ConvertCellObj.h"
#include "coding/ConvertCodes.h"
#include "database/DbLocation.h"
#include "support/FakeLocationEngine.h"
#include "support/FakeTableEngine.h"
#include "ConvertFixtures.h"

using namespace convertfixtures;

namespace {

// Drives CFacadeConvertParamMeth from a physical text to a coded one and checks both the returned
// flag and the record, because a refused value can still change the record. A test sets the data
// object, data type and lengths on the engine parameter, fills a record with the physical text and
// then converts. The mediator handed to the facade brings in what lies outside the parameter: the
// codes defined for a location, or the length records of the request.
std::string UintIdentical(const std::string& kind = "STANDARD-LENGTH-TYPE", const std::string& attributes = "",
                          const std::string& children = "")
{
    return DataObject(CodedType(kind, "A_UINT32", attributes, children), PhysicalType("A_UINT32"),
                      Compu("IDENTICAL"));
}

}  // namespace

TEST(ConvertTest, TroubleCodesAreFourToSixHexDigitsThatFillTheBitLength)
{
    struct DtcCase {
        std::string phy;
        std::int32_t bits;
        bool ok;
        std::string code;
    };
    // Each hex digit fills four bits, and the digits have to fill the length exactly: 0a1b needs
    // 16 and C01234 needs 24. Some rows fit their length and still fail: P0123 has a letter that
    // is no hex digit, while 1234567 and 123 have too many and too few digits. On success Code is
    // in upper case and Phy keeps its spelling.
    const std::vector<DtcCase> cases = {
        {"0a1b", 16, true, "0A1B"},  {"C01234", 24, true, "C01234"}, {"P0123", 20, false, ""},
        {"1234567", 28, false, ""},  {"123", 12, false, ""},         {"12,4", 16, false, ""},
        {"0123", 24, false, ""},     {"012345", 16, false, ""},      {"", 16, false, ""},
    };
    for (const auto& c : cases) {
        ParameterUnderTest p;
        p.engine.dataType = coding::kDataTypeTroubleCode;
        p.engine.bitLength = c.bits;
        MatchParamInfo record = RecordWith(c.phy);
        record.Code = "before";
        EXPECT_EQ(CFacadeConvertParamMeth(&p.mediator).Convert(&p.db, record, false), c.ok) << c.phy;
        if (c.ok) {
            EXPECT_EQ(record.Code, c.code) << c.phy;
            EXPECT_EQ(record.Phy, c.phy);
            EXPECT_EQ(record.IsMatched, MatchParamInfo::kValid);
        } else {
            EXPECT_EQ(record.Code, "before") << "a refused code leaves the record alone: " << c.phy;
        }
    }
}

TEST(ConvertTest, CheckedTroubleCodesMustBeDefinedForTheLocation)
{
    // The engine location and the memories are declared before the location that refers to them,
    // so they outlive it.
    testsupport::locationengine::FakeLocation engineLocation{"BV_Engine"};
    testsupport::FakeNamedList memories;
    auto* memory = memories.Add<testsupport::tableengine::FakeFaultMemory>("DTC_DOP");
    memory->AddCode(0x0A1B, "P0A1B");
    // The check reaches the defined codes through this list: the facade gets the location's
    // mediator, and the location answers from its engine element.
    engineLocation.lists[testsupport::locationengine::FakeLocation::kFaultMemories] = &memories;
    CMCDDbLocation location;
    location.SetEngineElement(&engineLocation);

    struct CheckCase {
        std::string phy;
        bool check, ok;
    };
    // The lookup ignores the case of the digits, so 0a1b finds the code 0x0A1B. 0A1C is not
    // defined and is refused with the check on; with the check off its form alone decides.
    const std::vector<CheckCase> cases = {
        {"0A1B", true, true}, {"0a1b", true, true}, {"0A1C", true, false}, {"0A1C", false, true},
    };
    for (const auto& c : cases) {
        ParameterUnderTest p;
        p.engine.dataType = coding::kDataTypeTroubleCode;
        p.engine.bitLength = 16;
        MatchParamInfo record = RecordWith(c.phy);
        EXPECT_EQ(CFacadeConvertParamMeth(location.Mediator()).Convert(&p.db, record, c.check), c.ok) << c.phy;
    }
    // A mediator of no location knows no code.
    ParameterUnderTest alone;
    alone.engine.dataType = coding::kDataTypeTroubleCode;
    alone.engine.bitLength = 16;
    MatchParamInfo record = RecordWith("0A1B");
    EXPECT_FALSE(CFacadeConvertParamMeth(&alone.mediator).Convert(&alone.db, record, true));
}

TEST(ConvertTest, DecimalPlacesShapeThePhysicalTextFirst)
{
    struct PlacesCase {
        std::uint32_t dataType;
        std::int32_t places;
        std::string phy, rounded;
    };
    // Rounding needs a floating data type and a positive number of places: 0 and -1 leave 2.5 as
    // it is, and so does data type 11. Texts that are no number, or are empty, pass through
    // unchanged. A small negative value keeps its sign when it rounds to zero, so -0.001 with two
    // places gives -0.00.
    const std::vector<PlacesCase> cases = {
        {coding::kDataTypeFloat32, 3, "2.5", "2.500"}, {coding::kDataTypeFloat64, 1, "2.46", "2.5"},
        {coding::kDataTypeFloat32, 3, "abc", "abc"},   {coding::kDataTypeFloat32, 3, "", ""},
        {coding::kDataTypeFloat32, -1, "2.5", "2.5"},  {11, 3, "2.5", "2.5"},
        {coding::kDataTypeFloat32, 0, "2.5", "2.5"},   {coding::kDataTypeFloat32, 2, "-0.001", "-0.00"},
    };
    for (const auto& c : cases) {
        ParameterUnderTest p;
        p.engine.SetDataObject(DataObject(Standard("A_FLOAT32"), PhysicalType("A_FLOAT32"), Compu("IDENTICAL")));
        p.engine.dataType = c.dataType;
        p.engine.decimalPlaces = c.places;
        p.engine.bitLength = 32;
        MatchParamInfo record = RecordWith(c.phy);
        // The result is not looked at because rows such as "abc" are there for the text alone; the
        // rounded text has to be in the record whatever becomes of the conversion.
        CFacadeConvertParamMeth(&p.mediator).Convert(&p.db, record, false);
        EXPECT_EQ(record.Phy, c.rounded) << c.phy << " with " << c.places;
    }
}

TEST(ConvertTest, LengthKindsSettleTheBitLength)
{
    struct KindCase {
        const char* name;
        std::string dataObject;
        std::int32_t bitLength;
        std::string phy;
        bool ok;
        std::int32_t matchLen;
    };
    // The mask 0F0F has eight bits set, so a condensed type shrinks 16 bits to 8: 255 still fits
    // and 256, which needs nine bits, does not. With CONDENSED set to false the same mask leaves
    // 16 bits and 256 passes. The rows without a usable coded type fail and keep the 12 bits of
    // the engine parameter.
    const std::vector<KindCase> cases = {
        {"standard", UintIdentical(), 8, "200", true, 8},
        {"condensed mask counts its bits", UintIdentical("STANDARD-LENGTH-TYPE", "CONDENSED=\"true\"",
                                                         "<BIT-MASK>0F0F</BIT-MASK>"), 16, "255", true, 8},
        {"condensed mask refuses a wider value",
         UintIdentical("STANDARD-LENGTH-TYPE", "CONDENSED=\"true\"", "<BIT-MASK>0F0F</BIT-MASK>"), 16, "256", false, 8},
        {"plain mask keeps the length",
         UintIdentical("STANDARD-LENGTH-TYPE", "CONDENSED=\"false\"", "<BIT-MASK>0F0F</BIT-MASK>"), 16, "256", true, 16},
        {"unknown kind", UintIdentical("ODD-LENGTH-TYPE"), 12, "1", false, 12},
        {"no coded type", DataObject("", PhysicalType("A_UINT32"), Compu("IDENTICAL")), 12, "1", false, 12},
        {"no data object", "", 12, "1", false, 12},
    };
    for (const auto& c : cases) {
        ParameterUnderTest p;
        p.engine.SetDataObject(c.dataObject);
        p.engine.bitLength = c.bitLength;
        MatchParamInfo record = RecordWith(c.phy);
        EXPECT_EQ(CFacadeConvertParamMeth(&p.mediator).Convert(&p.db, record, false), c.ok) << c.name;
        // Compared for failed rows too: the length is settled before the value is refused, so the
        // caller sees the 8 bits that 256 did not fit.
        EXPECT_EQ(record.matchLen, c.matchLen) << c.name;
        if (!c.ok) {
            EXPECT_EQ(record.IsMatched, MatchParamInfo::kFailed) << c.name;
        }
    }
}

TEST(ConvertTest, AFailedValueStillReachesTheCallerWithItsReason)
{
    ParameterUnderTest p;
    p.engine.SetDataObject(UintIdentical());
    // 256 is the smallest value that no longer fits the eight bits expected below.
    MatchParamInfo record = RecordWith("256");
    // Starts out as valid so that the failed state seen afterwards must have been written by the
    // conversion.
    record.IsMatched = MatchParamInfo::kValid;
    EXPECT_FALSE(CFacadeConvertParamMeth(&p.mediator).Convert(&p.db, record, false));
    EXPECT_EQ(record.IsMatched, MatchParamInfo::kFailed);
    EXPECT_FALSE(record.Err.empty());
    EXPECT_EQ(record.matchLen, 8);
}

TEST(ConvertTest, LengthKeysGiveTheBitLengthOfTheirUser)
{
    const std::string dataObject =
        DataObject(CodedType("PARAM-LENGTH-INFO-TYPE", "A_BYTEFIELD", "", "<LENGTH-KEY-REF ID-REF=\"len\"/>"),
                   PhysicalType("A_BYTEFIELD"), Compu("IDENTICAL"));
    struct KeyCase {
        const char* name;
        std::string lookup, code, phy;
        bool ok;
        std::int32_t matchLen;
    };
    // The key's Code counts bytes, so 4 gives 32 bits and 0 is a real length that an empty value
    // fills. A key of 2 settles 16 bits, and the four-byte value is then refused. The last row is
    // the first count whose bits leave the 32-bit signed range: 268435456 * 8 = 2147483648.
    const std::vector<KeyCase> cases = {
        {"four bytes", "len", "4", "00112233", true, 32},
        {"zero bytes", "len", "0", "", true, 0},
        {"value longer than the key says", "len", "2", "00112233", false, 16},
        {"key not set", "other", "4", "00112233", false, -1},
        {"key not a count", "len", "-4", "00112233", false, -1},
        {"key beyond the bit range", "len", "268435456", "00", false, -1},
    };
    for (const auto& c : cases) {
        ParameterUnderTest p;
        p.engine.SetDataObject(dataObject);
        // -1 means no length is known yet; it is still there afterwards when the key gives none.
        p.engine.bitLength = -1;
        p.engine.minLength = 0;
        MatchParamInfo source;
        source.ID = 1;
        // The key is found by this text, which has to equal the ID-REF "len" of the coded type.
        // The row with "other" stores a record that therefore does not count.
        source.LookupText = c.lookup;
        source.Code = c.code;
        // Has to come before the conversion, and under the same key that RecordWith puts into the
        // record, or the length would not be found.
        p.mediator.StoreValueRecord("request-key", source, true);
        MatchParamInfo record = RecordWith(c.phy);
        EXPECT_EQ(CFacadeConvertParamMeth(&p.mediator).Convert(&p.db, record, false), c.ok) << c.name;
        EXPECT_EQ(record.matchLen, c.matchLen) << c.name;
        // A matchLen of -1 marks the rows where no length was settled, and these must carry the
        // text for a missing key. The row with 16 bits fails for its value instead, so its reason
        // is not compared here.
        if (c.matchLen == -1) {
            EXPECT_EQ(record.Err, convert::kLengthKeyMissingText) << c.name;
        }
    }
}

TEST(ConvertTest, LeadingLengthValuesTakeTheLengthOfTheirText)
{
    ParameterUnderTest p;
    p.engine.SetDataObject(DataObject(CodedType("LEADING-LENGTH-INFO-TYPE", "A_ASCIISTRING", "",
                                                "<BIT-LENGTH>8</BIT-LENGTH>"),
                                      PhysicalType("A_UNICODE2STRING"), Compu("IDENTICAL")));
    // With no length from the engine parameter, the text itself supplies it: five characters of
    // eight bits make 40. The BIT-LENGTH of 8 in the coded type does not become the length of the
    // value.
    p.engine.bitLength = -1;
    MatchParamInfo record = RecordWith("hello");
    EXPECT_TRUE(CFacadeConvertParamMeth(&p.mediator).Convert(&p.db, record, false));
    EXPECT_EQ(record.matchLen, 40);
    EXPECT_EQ(record.Code, "hello");
}
