// Matches a fixed set of parameters of every coded type and cell against an arbitrary PDU text,
// as a decoding loop does: each record is placed from the ones filed before it. The first bytes
// choose where the parameters start (their own positions, -1, far beyond the end, negative);
// the rest is the PDU text, hexadecimal or not, of any length.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "coding/MatchFacade.h"
#include "tests/coding/MatchTestSupport.h"
#include "tests/fuzz/FuzzLog.h"

namespace {

using matchtest::DataObject;

// Holds one mediator and one ordered list of parameters for the whole run. The entry point walks
// the list, gives each parameter a record placed by its own input byte, and files the matched
// record before the next is matched. The order of the Add calls therefore decides which byte
// drives which parameter and what is already filed when its turn comes. The mediator is declared
// before the parameters built on it, so it is made first and destroyed after them.
struct Fixture {
    fuzzsupport::FuzzLog log;
    CDataMediator mediator;
    std::vector<std::unique_ptr<matchtest::MatchedParameter>> parameters;
    std::unique_ptr<matchtest::MatchedParameter> key;

    // The name comes from the list size before the append, so the first is P0. Each parameter
    // lives on the heap, so the returned reference survives growth of the vector; callers use it
    // to override the length limits of 0 to 6 or to attach a key.
    matchtest::MatchedParameter& Add(const std::string& xml, std::int32_t bits, std::uint32_t type = 0x7001,
                                     std::uint32_t dataType = 11)
    {
        parameters.push_back(std::make_unique<matchtest::MatchedParameter>(mediator, "P" + std::to_string(parameters.size())));
        matchtest::MatchedParameter& p = *parameters.back();
        p.element.SetDataObject(xml);
        p.element.bitLength = bits;
        p.element.parameterType = type;
        p.element.dataType = dataType;
        p.element.minLength = 0;
        p.element.maxLength = 6;
        return p;
    }

    Fixture()
    {
        const std::string std_ = "xsi:type=\"STANDARD-LENGTH-TYPE\" ";
        const std::string minMax = "xsi:type=\"MIN-MAX-LENGTH-TYPE\" ";
        // The scale is (3 + 0.5 * x) / 2, so a coded 4 becomes 2.5.
        const std::string linear = "<CATEGORY>LINEAR</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE>"
                                   "<COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>3</V><V>0.5</V></COMPU-NUMERATOR>"
                                   "<COMPU-DENOMINATOR><V>2</V></COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS>"
                                   "</COMPU-SCALE></COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>";
        // Kept out of the list, so it takes no input byte and is not matched itself; the field and
        // the multiplexer at the end point to its element.
        key = std::make_unique<matchtest::MatchedParameter>(mediator, "Key");
        key->element.SetDataObject(DataObject(std_ + "BASE-DATA-TYPE=\"A_UINT32\""));
        key->element.bitLength = 8;

        Add(DataObject(std_ + "BASE-DATA-TYPE=\"A_UINT32\""), 8);
        Add(DataObject(std_ + "BASE-DATA-TYPE=\"A_UINT32\" IS-HIGHLOW-BYTE-ORDER=\"false\"", "", linear), 20);
        Add(DataObject(std_ + "BASE-DATA-TYPE=\"A_INT32\"", "<BIT-MASK>0FF0</BIT-MASK>"), 16);
        // The mask has 16 of its 32 bits set, and condensing closes the gaps between them.
        Add(DataObject(std_ + "BASE-DATA-TYPE=\"A_UINT32\" CONDENSED=\"true\"", "<BIT-MASK>F0F0F0F0</BIT-MASK>"), 32);
        Add(DataObject(std_ + "BASE-DATA-TYPE=\"A_UINT32\" BASE-TYPE-ENCODING=\"BCD-P\""), 12);
        Add(DataObject(std_ + "BASE-DATA-TYPE=\"A_FLOAT32\""), 32);
        Add(DataObject(std_ + "BASE-DATA-TYPE=\"A_FLOAT64\" IS-HIGHLOW-BYTE-ORDER=\"false\""), 64);
        Add(DataObject(std_ + "BASE-DATA-TYPE=\"A_UNICODE2STRING\" IS-HIGHLOW-BYTE-ORDER=\"false\""), 32);
        Add(DataObject(std_ + "BASE-DATA-TYPE=\"A_BYTEFIELD\" BASE-TYPE-ENCODING=\"BCD-UP\""), 24);
        Add(DataObject(std_ + "BASE-DATA-TYPE=\"A_UINT32\""), -1);
        Add(DataObject(minMax + "BASE-DATA-TYPE=\"A_ASCIISTRING\" TERMINATION=\"ZERO\""), -1);
        Add(DataObject(minMax + "BASE-DATA-TYPE=\"A_UNICODE2STRING\" TERMINATION=\"HEX-FF\""), -1);
        Add(DataObject(minMax + "BASE-DATA-TYPE=\"A_UTF8STRING\" TERMINATION=\"END-OF-PDU\""), -1).element.maxLength = -1;
        Add(DataObject(minMax + "BASE-DATA-TYPE=\"A_UINT32\" IS-HIGHLOW-BYTE-ORDER=\"false\""), -1);
        Add(DataObject("xsi:type=\"LEADING-LENGTH-INFO-TYPE\" BASE-DATA-TYPE=\"A_BYTEFIELD\"", "<BIT-LENGTH>8</BIT-LENGTH>"),
            -1);
        // A 32-bit length can announce far more bytes than any PDU here holds; the 8-bit one above
        // stops at 255.
        Add(DataObject("xsi:type=\"LEADING-LENGTH-INFO-TYPE\" BASE-DATA-TYPE=\"A_ASCIISTRING\"",
                       "<BIT-LENGTH>32</BIT-LENGTH>"),
            -1);
        Add(DataObject("xsi:type=\"PARAM-LENGTH-INFO-TYPE\" BASE-DATA-TYPE=\"A_ASCIISTRING\"",
                       "<LENGTH-KEY-REF ID-REF=\"Length\"/>"),
            -1);
        Add("", 8, 0x7002);
        testsupport::WriteValue(&Add("", 8, 0x7003).element.defaultValue, 5, "62");
        Add("", 16, 0x7006);
        Add("", 4, 0x7013);
        Add("", 24, 0x7001, 20);
        Add("<DYNAMIC-LENGTH-FIELD><OFFSET>1</OFFSET><DETERMINE-NUMBER-OF-ITEMS><BYTE-POSITION>0</BYTE-POSITION>"
            "</DETERMINE-NUMBER-OF-ITEMS></DYNAMIC-LENGTH-FIELD>",
            8, 0x7001, 29)
            .element.keyParam = &key->element;
        // An 8-bit key starting at bit 3 covers bits 3 to 10, so it reaches into a second byte.
        Add("<MUX><BYTE-POSITION>0</BYTE-POSITION><SWITCH-KEY><BYTE-POSITION>1</BYTE-POSITION>"
            "<BIT-POSITION>3</BIT-POSITION></SWITCH-KEY></MUX>",
            8, 0x7001, 16)
            .element.keyParam = &key->element;
    }
};

// A start position from one input byte: mostly small, sometimes none, far away or negative.
std::int32_t StartFrom(std::uint8_t b)
{
    // The top three bits choose the kind. 0x00 to 0x1F give -1; 0x20 to 0x3D give -2 to -9, for
    // example 0x25 gives -7; from 0x40 on the low five bits are the position, so 0x4A gives 10.
    switch (b >> 5) {
    case 0:
        return -1;
    case 1:
        return b == 0x3F ? INT32_MAX : (b == 0x3E ? INT32_MIN : -2 - (b & 7));
    default:
        return b & 0x1F;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture;
    fixture.log.Trim();
    const std::size_t count = fixture.parameters.size();
    // With the 24 parameters above, an input of 30 bytes leaves 6 for the PDU. One of 24 or fewer
    // leaves an empty PDU, and the parameters without a byte fall back to start -1, bit 0 and no
    // parent.
    const std::size_t head = size < count ? size : count;
    const std::string pdu(reinterpret_cast<const char*>(data) + head, size - head);
    const std::string key = "fuzz";
    // The mediator outlives the call, so records left under this key would influence the placing
    // of the next input.
    fixture.mediator.RemoveValueTable(key);
    MatchParamInfo length;
    length.ID = 1;
    length.LookupText = "Length";
    // Filed ahead of the loop under the name that the PARAM-LENGTH-INFO-TYPE refers to. The value
    // runs from 0 to 6: an input of 30 bytes gives 2.
    length.Phy = std::to_string(size % 7);
    fixture.mediator.StoreValueRecord(key, length, false);
    for (std::size_t i = 0; i < count; ++i) {
        MatchParamInfo record;
        record.ID = static_cast<std::int32_t>(i + 2);
        // IDs start at 2 because the length record has 1, so i + 1 is the ID of the record filed
        // just before. An odd byte makes that record the parent; for the first parameter it is the
        // length record.
        record.PID = i < head && (data[i] & 1) ? static_cast<std::int32_t>(i + 1) : -1;
        record.Key = key;
        record.PduText = pdu;
        record.StartBytePos = i < head ? StartFrom(data[i]) : -1;
        // The same byte also gives a bit position from -1 to 7: 0x51 means start 17, bit 40 % 9 -
        // 1 = 3, and a parent.
        record.StartBitPos = i < head ? (data[i] >> 1) % 9 - 1 : 0;
        CFacadeMatchParamMeth facade(&fixture.parameters[i]->parameter, &fixture.mediator, record);
        facade.Match();
        // Filed whatever the match made of it, so later parameters also meet the records of failed
        // matches.
        fixture.mediator.StoreValueRecord(key, facade.TakeRecord(), false);
    }
    fixture.mediator.RemoveValueTable(key);
    return 0;
}
