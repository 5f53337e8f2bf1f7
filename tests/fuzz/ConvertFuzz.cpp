// Converts an arbitrary physical text for every parameter of a fixed set covering each coded
// type, length kind and computation method, with the check flag on and off, encodes what was
// accepted and assembles the pieces into one PDU. The first byte chooses the length key's value;
// the rest is the physical text, of any bytes and length. Nothing may crash, hang or read out of
// bounds; an accepted value must encode or be reported.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "coding/Convert.h"
#include "coding/ConvertCodes.h"
#include "coding/PduTextBuilder.h"
#include "tests/coding/ConvertFixtures.h"
#include "tests/fuzz/FuzzLog.h"

namespace {

using namespace convertfixtures;

// Pairs one fixed parameter with the record converted for it, as a node without children. It holds
// the parameter by reference, which works because the static fixture outlives every leaf.
class Leaf : public IPduTextParameter {
public:
    explicit Leaf(ParameterUnderTest& parameter) : m_parameter(parameter) {}
    IPduTextParameters* GetPduChildren() override { return nullptr; }
    CMCDDbParameter* GetPduDbParameter() override { return &m_parameter.db; }
    const MatchParamInfo& GetPduValueRecord() override { return record; }
    MatchParamInfo record;

private:
    ParameterUnderTest& m_parameter;
};

class Leaves : public IPduTextParameters {
public:
    std::uint32_t GetPduCount() override { return static_cast<std::uint32_t>(items.size()); }
    IPduTextParameter* GetPduItem(std::uint32_t index) override
    {
        // Indexes start at 1: with three items, 1 to 3 give items[0] to items[2], while 0 and 4
        // give null.
        return index >= 1 && index <= items.size() ? items[index - 1].get() : nullptr;
    }
    std::vector<std::unique_ptr<Leaf>> items;
};

struct Fixture {
    // Declared first, so the temporary folder is already the current directory when the parameters
    // are created, and it outlives them.
    fuzzsupport::FuzzLog log;
    // Held by pointer, so the reference Add returns and the ones leaves keep stay valid when the
    // vector grows.
    std::vector<std::unique_ptr<ParameterUnderTest>> parameters;

    ParameterUnderTest& Add(const std::string& xml, std::int32_t bits, std::uint32_t dataType = 11,
                            std::int32_t radix = 10)
    {
        // The name uses the size before the push and the byte position below the size after it, so
        // the first parameter is P0 at position 1.
        parameters.push_back(std::make_unique<ParameterUnderTest>("P" + std::to_string(parameters.size())));
        ParameterUnderTest& p = *parameters.back();
        p.engine.SetDataObject(xml);
        p.engine.bitLength = bits;
        p.engine.dataType = dataType;
        p.engine.radix = radix;
        p.engine.minLength = 0;
        p.engine.maxLength = 8;
        // Positions advance by one whatever the width: P3 has 16 bits at position 4 and P4 still
        // starts at 5, so the builder also meets overlapping parameters.
        p.engine.bytePosition = static_cast<std::int32_t>(parameters.size());
        p.engine.decimalPlaces = 2;
        return p;
    }

    Fixture()
    {
        const std::string identical = Compu("IDENTICAL");
        const std::string linear = Compu("LINEAR", Scale("0", "200", {"-40", "0.5"}, {"2"}));
        const std::string quadratic = Compu("RAT-FUNC", Scale("-100", "100", {"1", "2", "3"}, {"1", "0.5"}));
        const std::string table = Compu("TEXTTABLE", TextScale("0", "0", "off") + TextScale("1", "3", "on", "", "OPEN",
                                                                                             "OPEN"), "7");
        const std::string tab = Compu("TAB-INTP", "<COMPU-SCALE><LOWER-LIMIT>5</LOWER-LIMIT><COMPU-CONST><V>12</V>"
                                                  "</COMPU-CONST></COMPU-SCALE>");
        Add(DataObject(Standard("A_UINT32"), PhysicalType("A_UINT32"), identical), 8);
        // The data type repeats its default of 11 only to reach the radix argument, which has to
        // match the display radix in the physical type: 16 for HEX here, 2 for BIN below.
        Add(DataObject(Standard("A_UINT32", "IS-HIGHLOW-BYTE-ORDER=\"false\""), PhysicalType("A_UINT32", "HEX"),
                       identical), 12, 11, 16);
        Add(DataObject(Standard("A_UINT32"), PhysicalType("A_UINT32", "BIN"), identical), 5, 11, 2);
        Add(DataObject(Standard("A_INT32", "", "<BIT-MASK>0FF0</BIT-MASK>"), PhysicalType("A_INT32"), identical), 16);
        Add(DataObject(Standard("A_UINT32", "CONDENSED=\"true\"", "<BIT-MASK>F0F0</BIT-MASK>"),
                       PhysicalType("A_UINT32"), identical), 16);
        Add(DataObject(Standard("A_UINT32", "BASE-TYPE-ENCODING=\"BCD-P\""), PhysicalType("A_UINT32"), identical), 12);
        Add(DataObject(Standard("A_FLOAT32"), PhysicalType("A_FLOAT32"), identical), 32, coding::kDataTypeFloat32);
        Add(DataObject(Standard("A_FLOAT64"), PhysicalType("A_FLOAT64"), linear), 64, coding::kDataTypeFloat64);
        Add(DataObject(Standard("A_UINT32"), PhysicalType("A_FLOAT64"), linear), 8);
        Add(DataObject(Standard("A_INT32"), PhysicalType("A_FLOAT64"), quadratic), 16);
        Add(DataObject(Standard("A_UINT32"), PhysicalType("A_UNICODE2STRING"), table), 4);
        Add(DataObject(Standard("A_UINT32"), PhysicalType("A_UINT32"), tab), 8);
        Add(DataObject(Standard("A_UNICODE2STRING", "IS-HIGHLOW-BYTE-ORDER=\"false\""),
                       PhysicalType("A_UNICODE2STRING"), identical), 32);
        Add(DataObject(Standard("A_BYTEFIELD", "BASE-TYPE-ENCODING=\"BCD-UP\""), PhysicalType("A_BYTEFIELD"),
                       identical), 16);
        // From here to the length-key entry the bit length is -1: the coded type gives no fixed
        // width, and the length comes from a terminator, a leading count or a key.
        Add(DataObject(CodedType("MIN-MAX-LENGTH-TYPE", "A_ASCIISTRING", "TERMINATION=\"ZERO\""),
                       PhysicalType("A_UNICODE2STRING"), identical), -1);
        Add(DataObject(CodedType("MIN-MAX-LENGTH-TYPE", "A_BYTEFIELD", "TERMINATION=\"HEX-FF\""),
                       PhysicalType("A_BYTEFIELD"), identical), -1);
        Add(DataObject(CodedType("LEADING-LENGTH-INFO-TYPE", "A_UTF8STRING", "", "<BIT-LENGTH>8</BIT-LENGTH>"),
                       PhysicalType("A_UNICODE2STRING"), identical), -1);
        // The reference "len" must equal the LookupText of the key record stored before each
        // conversion, or the length key is not found.
        Add(DataObject(CodedType("PARAM-LENGTH-INFO-TYPE", "A_BYTEFIELD", "", "<LENGTH-KEY-REF ID-REF=\"len\"/>"),
                       PhysicalType("A_BYTEFIELD"), identical), -1);
        Add("", 16, coding::kDataTypeTroubleCode);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first input and kept for the rest, so whatever a mediator stores lasts into the
    // next input unless it is removed.
    static Fixture fixture;
    fixture.log.Trim();
    // Without this, data[0] would be read past the end and size - 1 would wrap round to a huge
    // length.
    if (size == 0)
        return 0;
    // Built from pointer and length, so NUL bytes inside the input stay part of the text.
    const std::string phy(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (bool check : {false, true}) {
        // A fresh set for each setting of the flag, so one PDU never mixes pieces from both
        // passes.
        Leaves leaves;
        for (auto& parameter : fixture.parameters) {
            MatchParamInfo key;
            key.ID = 1;
            key.LookupText = "len";
            // Keeps the length between 0 and 11: a first byte of 200 gives 200 % 12 = 8.
            key.Code = std::to_string(data[0] % 12);
            // Drops the key of the previous pass first. The table name must be the one given to
            // RecordWith, since the record finds its length key through it.
            parameter->mediator.RemoveValueTable("fuzz");
            parameter->mediator.StoreValueRecord("fuzz", key, true);
            MatchParamInfo record = RecordWith(phy, "fuzz");
            CFacadeConvertParamMeth facade(&parameter->mediator);
            // A refusal is a valid outcome; the parameter is just left out, so a PDU is built from
            // anything between no leaf and all 19.
            if (!facade.Convert(&parameter->db, record, check))
                continue;
            leaves.items.push_back(std::make_unique<Leaf>(*parameter));
            // The leaf keeps its own copy, because the builder reads it after this iteration's
            // record is gone.
            leaves.items.back()->record = record;
        }
        CPduTextBuilder builder;
        const std::string pdu = builder.BuildFromRequestParameters(leaves);
        // The PDU must be upper-case hex digits throughout: "0A" passes, "0a" or a space traps. An
        // empty PDU passes too.
        for (char c : pdu)
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
                __builtin_trap();
    }
    return 0;
}
