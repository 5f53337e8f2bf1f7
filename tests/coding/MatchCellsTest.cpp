// The cells without a coded type of their own: reserved bits, coded constants, bytes repeated
// from the request, constants taken as matched; trouble codes against a location's fault
// memories; and the keys of dynamic-length fields and multiplexers, filed with the mediator.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "coding/MatchCellDtc.h"
#include "coding/MatchCellField.h"
#include "coding/MatchCellMux.h"
#include "coding/MatchCellNo.h"
#include "coding/MatchFacade.h"
#include "database/DbLocation.h"
#include "platform/CodePage.h"
#include "support/FakeLocationEngine.h"
#include "support/FakeTableEngine.h"
#include "tests/coding/MatchTestSupport.h"

using namespace matchtest;

namespace {

// Calls four matching cells directly, without the facade that would otherwise choose them. A test
// shapes the engine element behind one parameter, builds a record around a PDU in hex, lets Run
// match it and then reads the result from the record. The fixture's mediator is the shared state:
// it carries the location for trouble codes and the value table in which field and multiplexer
// cells file their key. Those two cells read the table as well, so it has to hold the records
// before theirs when Match is called. The cases of a test share one parameter, so each case sets
// whatever it depends on.
const std::string kKeyDop = DataObject("xsi:type=\"STANDARD-LENGTH-TYPE\" BASE-DATA-TYPE=\"A_UINT32\"", "",
                                       "<CATEGORY>IDENTICAL</CATEGORY>", "A_UINT32");

// The mediator is declared before the parameter because the parameter is built from it, and
// members are constructed in the order they are declared.
struct MatchCellsTest : ::testing::Test {
    CDataMediator mediator;
    MatchedParameter parameter{mediator, "Param"};

    // Uses a fresh cell for each call, so nothing carries over between cases except what the
    // mediator and the parameter hold. The default positions of -1 make the cell work out the
    // place from the record; other values are taken as given.
    template <class Cell>
    bool Run(MatchParamInfo& record, std::int32_t bytePos = -1, std::int32_t bitPos = -1)
    {
        Cell cell;
        cell.SetMediator(&mediator);
        return cell.Match(bytePos, bitPos, &parameter.parameter, record);
    }
};

}  // namespace

TEST_F(MatchCellsTest, ConstantsReservedBitsAndRepeatedBytes)
{
    using namespace testsupport;
    // A failure can still leave a length: a constant that was read but differs, such as 72 against
    // 62, gives matchLen 8, while one that could not be read gives 0. The comparison is on hex
    // text, so f1 in the PDU does not equal the constant F1. The constant taken as matched
    // succeeds at byte 5 of a one-byte PDU, which shows that its bytes are not read.
    const struct {
        const char* what;
        std::uint32_t type;
        std::int32_t bitLength;
        std::string constant, pdu;
        std::int32_t bytePos;
        bool result;
        std::int32_t isMatched, matchLen;
        std::string phy, code;
        std::int32_t dataType;
    } cases[] = {
        {"reserved bits past the end", kReserved, 8, "", "620100", 3, false, 0, 0, "", "", 255},
        {"reserved bits", kReserved, 8, "", "620100", 2, true, 1, 8, "reserved", "reserved", 2},
        {"reserved bits of an unknown length", kReserved, -1, "", "620100", 0, false, 0, 0, "", "", 255},
        {"a coded constant", kCodedConst, 8, "62", "62F190", 0, true, 1, 8, "62", "98", 255},
        {"another coded constant", kCodedConst, 8, "62", "72F190", 0, false, 0, 8, "", "", 255},
        {"a coded constant compares case", kCodedConst, 8, "F1", "62f190", 1, false, 0, 8, "", "", 255},
        {"a coded constant of 6 bits", kCodedConst, 6, "62", "62F190", 0, false, 0, 0, "", "", 255},
        {"a coded constant past the end", kCodedConst, 16, "F190", "62F1", 1, false, 0, 0, "", "", 255},
        {"repeated bytes", kMatchingRequest, 16, "", "62F190", 1, true, 1, 16, "F190", "61840", 255},
        {"repeated bytes past the end", kMatchingRequest, 16, "", "62F1", 1, false, 0, 0, "", "", 255},
        {"a constant taken as matched", kNrcConst, 8, "", "62", 5, true, 1, 0, "", "", 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        parameter.element.parameterType = c.type;
        parameter.element.bitLength = c.bitLength;
        WriteValue(&parameter.element.defaultValue, 5, c.constant);
        // The same coded default stays in place for every case. Repeated bytes F190 still give the
        // code 61840 (0xF190), so that code comes from the PDU and not from here.
        WriteValue(&parameter.element.codedDefault, 5, "98");
        MatchParamInfo record = RecordFor(c.pdu);
        EXPECT_EQ(Run<CMatchCell_NO>(record, c.bytePos, 0), c.result);
        EXPECT_EQ(record.IsMatched, c.isMatched);
        EXPECT_EQ(record.matchLen, c.matchLen);
        EXPECT_EQ(record.Phy, c.phy);
        EXPECT_EQ(record.Code, c.code);
        EXPECT_EQ(record.DataType, c.dataType);
    }
}

TEST_F(MatchCellsTest, TroubleCodesAreLookedUpInTheLocationsFaultMemories)
{
    // Two memories are listed and the codes are only in the second, so a lookup that stopped after
    // the first would find nothing.
    testsupport::FakeNamedList memories;
    memories.Add<testsupport::tableengine::FakeFaultMemory>("DTC_DOP_Body");
    auto* engine = memories.Add<testsupport::tableengine::FakeFaultMemory>("DTC_DOP_Engine");
    // 135732 is 0x021234, the three bytes at position 1 of the first PDU.
    engine->AddCode(135732, "P021234");
    // Above the signed 32-bit range, so a lookup through a signed number would miss it.
    engine->AddCode(0xFFFFFF00u, "U3FFF00");
    testsupport::locationengine::FakeLocation locationElement("ECU");
    locationElement.lists[testsupport::locationengine::FakeLocation::kFaultMemories] = &memories;
    CMCDDbLocation location;
    location.SetEngineElement(&locationElement);
    mediator.SetLocation(&location);
    parameter.element.dataType = 20;

    // An undefined code is still a match: only Err tells it from a defined one. The 40-bit code
    // FFFFFFFF00 has FFFFFF00 as its low 32 bits, which is a defined code, so cutting it to 32
    // bits would wrongly find it. The code past the end needs bytes 1 to 3 of a three-byte PDU;
    // its defined flag is true only because no undefined-code text is expected there.
    const struct {
        const char* what;
        std::int32_t bitLength;
        std::string pdu;
        bool result;
        std::int32_t isMatched;
        std::string phy, code;
        bool defined;
    } cases[] = {
        {"a defined code", 24, "59021234567F", true, 1, "021234", "135732", true},
        {"an undefined code", 24, "59021235567F", true, 1, "021235", "135733", false},
        {"a code above 0x7FFFFFFF", 32, "59FFFFFF00", true, 1, "FFFFFF00", "4294967040", true},
        {"a code wider than 32 bits", 40, "59FFFFFFFF00", true, 1, "FFFFFFFF00", "1099511627520", false},
        {"a code past the end", 24, "590212", false, 2, "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        parameter.element.bitLength = c.bitLength;
        MatchParamInfo record = RecordFor(c.pdu);
        EXPECT_EQ(Run<CMatchCell_DTC>(record, 1, 0), c.result);
        EXPECT_EQ(record.IsMatched, c.isMatched);
        EXPECT_EQ(record.Phy, c.phy);
        EXPECT_EQ(record.Code, c.code);
        // The trouble code type is expected even when the code does not fit in the PDU.
        EXPECT_EQ(record.DataType, 20);
        EXPECT_EQ(record.Err, c.defined ? "" : kUndefinedTroubleCodeText);
        EXPECT_EQ(record.matchLen, c.result ? c.bitLength : 0);
    }

    // The whole text has to be a decimal number that fits in 32 bits. The last entry shows it
    // best: its digits are a defined code, and only the trailing letter rules it out. 4294967296
    // is 2^32, one more than the largest allowed.
    for (const char* code : {"", "abc", "-1", "4294967296", "1 ", "+135732x"})
        EXPECT_FALSE(IsTroubleCodeDefined(&location, code)) << code;
    EXPECT_TRUE(IsTroubleCodeDefined(&location, "135732"));
    EXPECT_TRUE(IsTroubleCodeDefined(&location, "+135732"));
    EXPECT_FALSE(IsTroubleCodeDefined(nullptr, "135732"));
    // Takes the list away from the element, so the second location has no fault memories at all;
    // the answer has to be false, as it is without a location.
    locationElement.lists[testsupport::locationengine::FakeLocation::kFaultMemories] = nullptr;
    CMCDDbLocation empty;
    empty.SetEngineElement(&locationElement);
    EXPECT_FALSE(IsTroubleCodeDefined(&empty, "135732"));
}

TEST_F(MatchCellsTest, TheUndefinedTroubleCodeTextIsStoredAsGiven)
{
    const std::string text = kUndefinedTroubleCodeText;
    // The size counts bytes, not characters. It is an ASSERT because substr(24) below throws on a
    // text shorter than 24 bytes.
    ASSERT_EQ(text.size(), 27u);
    // The literal is split before DTC because a hex escape takes in every hex digit that follows,
    // and D would be read as part of \xA5.
    EXPECT_EQ(text.substr(0, 24), "\xE6\xB2\xA1\xE6\x9C\x89\xE5\xAE\x9A\xE4\xB9\x89\xE8\xAF\xA5"
                                  "DTC\xE6\x95\x85\xE9\x9A\x9C");
    EXPECT_EQ(text.substr(24), "\xE7\xA0?");
}

TEST_F(MatchCellsTest, ADynamicLengthFieldFilesItsNumberOfItems)
{
    MatchedParameter count(mediator, "Count");
    count.element.SetDataObject(kKeyDop);
    // A radix of 16 must not show in the filed key: its physical value is expected as 10, not as
    // A.
    count.element.radix = 16;
    parameter.element.keyParam = &count.element;
    parameter.element.dataType = 29;
    mediator.StoreValueRecord("key-1", Filed(1, -1, 0, 0, 8), false);
    mediator.StoreValueRecord("key-1", Filed(2, -1, 5, 0, 0), false);

    // The result tells whether a key was filed, not whether it was found. A key at byte 5 + 9 = 14
    // of a nine-byte PDU is still filed and the call returns true, but the field ends with
    // IsMatched 2. The bit position 4294967296 would become 0 if it were cut to 32 bits, and so
    // must be refused.
    const struct {
        const char* what;
        std::string xml;
        bool result;
        std::int32_t isMatched;
        bool filed;
    } cases[] = {
        {"the key after the field's start",
         "<DYNAMIC-LENGTH-FIELD><OFFSET>2</OFFSET><DETERMINE-NUMBER-OF-ITEMS><BYTE-POSITION>1</BYTE-POSITION>"
         "</DETERMINE-NUMBER-OF-ITEMS></DYNAMIC-LENGTH-FIELD>",
         true, 1, true},
        {"a static field", "<STATIC-FIELD><OFFSET>2</OFFSET></STATIC-FIELD>", false, 2, false},
        {"no offset",
         "<DYNAMIC-LENGTH-FIELD><DETERMINE-NUMBER-OF-ITEMS><BYTE-POSITION>1</BYTE-POSITION>"
         "</DETERMINE-NUMBER-OF-ITEMS></DYNAMIC-LENGTH-FIELD>",
         false, 2, false},
        {"a position that is not a number",
         "<DYNAMIC-LENGTH-FIELD><OFFSET>2</OFFSET><DETERMINE-NUMBER-OF-ITEMS><BYTE-POSITION>one</BYTE-POSITION>"
         "</DETERMINE-NUMBER-OF-ITEMS></DYNAMIC-LENGTH-FIELD>",
         false, 2, false},
        {"a bit position beyond 32 bits",
         "<DYNAMIC-LENGTH-FIELD><OFFSET>2</OFFSET><DETERMINE-NUMBER-OF-ITEMS><BYTE-POSITION>1</BYTE-POSITION>"
         "<BIT-POSITION>4294967296</BIT-POSITION></DETERMINE-NUMBER-OF-ITEMS></DYNAMIC-LENGTH-FIELD>",
         false, 2, false},
        {"a key beyond the PDU",
         "<DYNAMIC-LENGTH-FIELD><OFFSET>2</OFFSET><DETERMINE-NUMBER-OF-ITEMS><BYTE-POSITION>9</BYTE-POSITION>"
         "</DETERMINE-NUMBER-OF-ITEMS></DYNAMIC-LENGTH-FIELD>",
         true, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        parameter.element.SetDataObject(c.xml);
        // The table is rebuilt for each case, because a key filed as record 3 by the case before
        // would look like one filed by this case.
        mediator.RemoveValueTable("key-1");
        mediator.StoreValueRecord("key-1", Filed(1, -1, 0, 0, 8), false);
        // The field has ID 2 and starts at byte 5, so its key, one byte further, is byte 6 of the
        // PDU below: 0A, or 10. The OFFSET of 2 has no part in that sum.
        MatchParamInfo field = Filed(2, -1, 5, 0, 0);
        mediator.StoreValueRecord("key-1", field, false);
        field.PduText = "6201020304050A0B0C";
        field.Key = "key-1";
        field.IsMatched = 0;
        EXPECT_EQ(Run<CMatchCell_FIELD>(field), c.result);
        EXPECT_EQ(field.IsMatched, c.isMatched);
        EXPECT_EQ(field.DataType, 15);
        // The ID is what tells a filed record from an absent one, so it is compared before the
        // other members are looked at.
        const MatchParamInfo key = mediator.GetValueRecord("key-1", 3);
        EXPECT_EQ(key.ID == 3, c.filed);
        if (c.filed && c.isMatched == 1) {
            EXPECT_EQ(key.PID, 2);
            // BytePos is the place in the PDU, 5 + 1, while StartBytePos keeps the relative
            // position from the XML.
            EXPECT_EQ(key.BytePos, 6);
            EXPECT_EQ(key.StartBytePos, 1);
            EXPECT_EQ(key.StartBitPos, 0);
            EXPECT_EQ(key.Code, "10");
            EXPECT_EQ(key.Phy, "10");
            EXPECT_EQ(key.name, "Count");
        }
    }

    // A field whose key the engine cannot name.
    MatchedParameter keyless(mediator, "Keyless");
    // This is the XML that succeeded above, so the data object is not the reason for the failure;
    // no keyParam is set on this element.
    keyless.element.SetDataObject(cases[0].xml);
    // Run always passes the fixture's parameter, which has a key, so this cell is set up by hand.
    CMatchCell_FIELD cell;
    cell.SetMediator(&mediator);
    MatchParamInfo field = RecordFor("6201");
    EXPECT_FALSE(cell.Match(-1, -1, &keyless.parameter, field));
    EXPECT_EQ(field.IsMatched, 2);
}

TEST_F(MatchCellsTest, AMultiplexerFilesItsSwitchKey)
{
    MatchedParameter key(mediator, "Switch");
    key.element.SetDataObject(kKeyDop);
    parameter.element.keyParam = &key.element;
    parameter.element.dataType = 16;
    // The key is placed from where the multiplexer's record starts. With the record at byte 1, the
    // key is at byte 1 + 0, bit 4, and the upper half of F1 gives 15. The multiplexer's own
    // BYTE-POSITION is not added, which would lead to byte 2 and the value 9, but it has to be
    // there.
    const std::string mux = "<MUX><BYTE-POSITION>1</BYTE-POSITION><SWITCH-KEY><BYTE-POSITION>0</BYTE-POSITION>"
                            "<BIT-POSITION>4</BIT-POSITION></SWITCH-KEY></MUX>";
    const struct {
        const char* what;
        std::string xml;
        // The radix changes between rows while the expected physical value stays 15, never F or
        // 1111.
        std::int32_t radix;
        bool result;
        std::int32_t isMatched;
        std::string phy;
    } cases[] = {
        {"a decimal key keeps its physical value", mux, 10, true, 0, "15"},
        {"a hexadecimal key keeps its coded value", mux, 16, true, 0, "15"},
        {"a binary key keeps its coded value", mux, 2, true, 0, "15"},
        {"no BYTE-POSITION of its own",
         "<MUX><SWITCH-KEY><BYTE-POSITION>0</BYTE-POSITION></SWITCH-KEY></MUX>", 10, false, 2, ""},
        {"no switch key position", "<MUX><BYTE-POSITION>1</BYTE-POSITION></MUX>", 10, false, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        parameter.element.SetDataObject(c.xml);
        key.element.radix = c.radix;
        key.element.bitLength = 4;
        mediator.RemoveValueTable("key-1");
        mediator.StoreValueRecord("key-1", Filed(1, -1, 0, 0, 8), false);
        // The last argument is IsMatched. It starts at 0 and is still 0 after a success: the cell
        // marks the key as matched, not the multiplexer itself.
        MatchParamInfo record = Filed(2, -1, 1, 0, 0, 0);
        record.PduText = "62F190";
        record.Key = "key-1";
        mediator.StoreValueRecord("key-1", record, false);
        EXPECT_EQ(Run<CMatchCell_MUX>(record), c.result);
        EXPECT_EQ(record.IsMatched, c.isMatched);
        EXPECT_EQ(record.DataType, 16);
        const MatchParamInfo filed = mediator.GetValueRecord("key-1", 3);
        EXPECT_EQ(filed.ID == 3, c.result);
        if (c.result) {
            EXPECT_EQ(filed.BytePos, 1);
            EXPECT_EQ(filed.BitPos, 4);
            EXPECT_EQ(filed.Code, "15");
            EXPECT_EQ(filed.Phy, c.phy);
            EXPECT_EQ(filed.IsMatched, 1);
        }
    }
}
