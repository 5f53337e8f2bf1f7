// Response PDUs made from ODX data for the sample tests: coded constants as the data gives them,
// values with a known pattern, a text table's first entry, and what each parameter then implies.
#ifndef MCD_TESTS_SUPPORT_RESPONSEPDUBUILDER_H
#define MCD_TESTS_SUPPORT_RESPONSEPDUBUILDER_H

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "coding/CodedType.h"
#include "database/DbParameter.h"
#include "database/DbResponse.h"
#include "engine/api/OdxElements.h"
#include "interface/IMCDConstraint.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbResponse.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "support/SystemFixture.h"

namespace testsupport {

// A PDU under construction: values are ORed in at a byte and bit position, high byte first.
class PduBuilder {
public:
    // Bit 0 of value lands at position bit of the last byte touched, and higher bits move towards
    // earlier bytes. Placing 0x5A with byte 2, bit 4 and 8 bits touches two bytes: 0x05 goes to
    // byte 2 and 0xA0 to byte 3. The width must not exceed 64, because value is shifted by up to
    // bits - 1.
    void Place(std::uint64_t byte, std::uint32_t bit, std::uint32_t bits, std::uint64_t value)
    {
        // Rounds up to whole bytes, counting the bit offset: (4 + 8 + 7) / 8 = 2. Growing the
        // buffer fills any gap before the value with zeros.
        const std::uint64_t piece = (bit + bits + 7) / 8;
        if (m_bytes.size() < byte + piece)
            m_bytes.resize(byte + piece, 0);
        for (std::uint32_t k = 0; k < bits; ++k) {
            if (!((value >> k) & 1u))
                continue;
            const std::uint32_t at = bit + k;
            m_bytes[byte + piece - 1 - at / 8] |= static_cast<std::uint8_t>(1u << (at % 8));
        }
    }
    // Only ever grows the buffer, so a parameter without a placed value still takes its room as
    // zero bytes and earlier content is kept.
    void Reserve(std::uint64_t end)
    {
        if (m_bytes.size() < end)
            m_bytes.resize(end, 0);
    }
    std::string Hex() const
    {
        static const char digits[] = "0123456789ABCDEF";
        std::string hex;
        for (std::uint8_t b : m_bytes) {
            hex.push_back(digits[b >> 4]);
            hex.push_back(digits[b & 15]);
        }
        return hex;
    }
    std::uint64_t Size() const { return m_bytes.size(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// What one parameter of the response should match to.
struct Expected {
    CMCDDbParameter* parameter = nullptr;
    std::string name;
    std::uint32_t type = 0;
    // Each flag says whether its text below holds an expectation; with a flag unset, the text
    // stays empty and means nothing.
    bool checkCode = false, checkPhy = false;
    std::string code, phy;
};

// Shifting a 64-bit number by 64 is undefined, hence the separate case for full width. Mask(8) is
// 255 and Mask(0) is 0.
inline std::uint64_t Mask(std::uint32_t bits) { return bits >= 64 ? ~0ull : (1ull << bits) - 1; }

// A plain number that the pattern can stand for: fixed length, not masked, high byte first.
inline bool IsPlainNumber(const CodedType& coded, std::int32_t bits)
{
    return coded.lengthKind == CodedLengthKind::StandardLength && *coded.bitMask == '\0' && coded.highLow &&
           coded.encoding == CodedEncoding::None && bits >= 1 && bits <= 32 &&
           (coded.baseType == CodedBaseType::UInt32 || coded.baseType == CodedBaseType::Int32);
}

// Reads the low bits as two's complement: when the top bit is set, 2^bits is subtracted, so 0xF0
// in 8 bits gives 240 - 256 = -16. The width must be at least 1; IsPlainNumber ensures that for
// the call below.
inline std::string SignedText(std::uint64_t value, std::uint32_t bits)
{
    if (bits < 64 && (value >> (bits - 1)) & 1u)
        return std::to_string(static_cast<std::int64_t>(value) - static_cast<std::int64_t>(1ull << bits));
    return std::to_string(value);
}

// The first text-table entry with an integer lower limit, as (value, text).
inline bool FirstTableEntry(CMCDDbParameter* parameter, std::uint64_t& value, std::string& text)
{
    // Any exception from the table calls counts as "no usable entry", and value and text are
    // written only on success.
    try {
        asam::IMCDTextTableElements* elements = parameter->GetTextTableElements();
        if (!elements || elements->GetCount() == 0)
            return false;
        asam::IMCDTextTableElement* element = elements->GetItemByIndex(1);
        ValueText lower{};
        element->GetInterval()->GetLowerLimit(&lower);
        char* end = nullptr;
        const long long parsed = std::strtoll(lower.text, &end, 10);
        // Refuses text without digits, text with anything after the number, such as "5.0", and
        // negative limits, which the unsigned value cannot carry.
        if (end == lower.text || *end != '\0' || parsed < 0)
            return false;
        char name[256] = {};
        element->GetLongName(name);
        value = static_cast<std::uint64_t>(parsed);
        text = name;
        return true;
    } catch (...) {
        return false;
    }
}

// A missing COMPU-METHOD, a missing CATEGORY or an empty one all give an empty string, so callers
// compare without further checks. The element itself must not be null.
inline std::string CategoryOf(const TiXmlElement* dataObject)
{
    const TiXmlElement* method = dataObject->FirstChildElement("COMPU-METHOD");
    const TiXmlElement* category = method ? method->FirstChildElement("CATEGORY") : nullptr;
    return category && category->GetText() ? category->GetText() : "";
}

// The PDU of one response and the expectations of its leading simple parameters; complete when
// every parameter of the response could be placed.
struct BuiltResponse {
    PduBuilder pdu;
    std::vector<Expected> expected;
    bool complete = false;
};

// Goes through the parameters in order and stops at the first one it cannot place. The result then
// keeps the PDU and expectations of those before it, with complete still false.
inline BuiltResponse BuildResponsePdu(asam::IMCDDbResponse* response)
{
    BuiltResponse built;
    asam::IMCDDbResponseParameters* parameters = response->GetDbResponseParameters();
    std::uint64_t next = 0;  // the byte after the previous parameter
    for (std::uint32_t i = 1; parameters && i <= parameters->GetCount(); ++i) {
        auto* shell = dynamic_cast<CMCDDbResponseParameter*>(parameters->GetItemByIndex(i));
        CMCDDbParameter* parameter = shell ? shell->GetInnerParameter() : nullptr;
        if (!parameter || parameter->IsComplex())
            return built;
        Expected e;
        e.parameter = parameter;
        e.name = ShortNameOf(parameter);
        e.type = parameter->GetParameterType();
        const std::int32_t bits = parameter->GetBitLength();
        const std::int32_t bytePos = parameter->GetEngineElement()->GetBytePosition();
        const std::int32_t bitPos = parameter->GetEngineElement()->GetBitPosition();
        if (bits < 0 || (e.type != 0x7001 && e.type != 0x7003 && e.type != 0x7006))
            return built;
        // A negative byte position means "right after the previous parameter". If that one began
        // at byte 2, bit 0 and had 12 bits, this one starts at byte 4.
        const std::uint64_t byte = bytePos < 0 ? next : static_cast<std::uint64_t>(bytePos);
        const std::uint32_t bit = static_cast<std::uint32_t>(bitPos < 0 ? 0 : bitPos);
        // The pattern depends on the one-based index, so neighbours get different values: the
        // first parameter gets 90 + 13 = 103, and the thirteenth gets 259, cut to 3 in 8 bits.
        const std::uint64_t value = (0x5Aull + 13ull * i) & Mask(static_cast<std::uint32_t>(bits));
        if (e.type == 0x7003) {
            ValueText constant{}, coded{};
            parameter->GetDefaultValue(&constant);
            parameter->GetCodedDefaultValue(&coded);
            // The constant's text is parsed as hexadecimal below, one digit for four bits, so
            // other widths end the build, as do those too wide for 64 bits.
            if (bits > 64 || bits % 4 != 0)
                return built;
            built.pdu.Place(byte, bit, static_cast<std::uint32_t>(bits), std::strtoull(constant.text, nullptr, 16));
            e.checkCode = e.checkPhy = true;
            e.phy = constant.text;
            e.code = coded.text;
        } else if (e.type == 0x7006) {
            // Only whole bytes starting at bit 0 are taken, because the expected physical text is
            // the hex of complete bytes.
            if (bits > 64 || bits % 8 != 0 || bit != 0)
                return built;
            built.pdu.Place(byte, 0, static_cast<std::uint32_t>(bits), value);
            e.checkCode = e.checkPhy = true;
            e.code = std::to_string(value);
            // A separate builder yields the hex of this value alone, without its neighbours. For
            // the first parameter at 16 bits, phy is "0067" and code is "103".
            PduBuilder piece;
            piece.Place(0, 0, static_cast<std::uint32_t>(bits), value);
            e.phy = piece.Hex();
        } else {
            OdxElementNode* xml = parameter->GetEngineElement()->GetXmlElement();
            const CodedType coded = ReadCodedType(xml);
            if (coded.lengthKind != CodedLengthKind::StandardLength)
                return built;
            // Comes before the number check, so a parameter of another coding still gets its
            // bytes, left zero by this step, and is listed with neither check set.
            built.pdu.Reserve(byte + (bit + static_cast<std::uint64_t>(bits) + 7) / 8);
            if (IsPlainNumber(coded, bits)) {
                std::uint64_t placed = value;
                std::string text;
                const std::string category = xml ? CategoryOf(xml) : "";
                // The order matters: FirstTableEntry overwrites placed with the entry's lower
                // limit, and only then is it compared with the width. A limit of 300 in 8 bits
                // exceeds 255, so the next branch places 0 and only the coded value is checked.
                if (category == "TEXTTABLE" && FirstTableEntry(parameter, placed, text) &&
                    placed <= Mask(static_cast<std::uint32_t>(bits))) {
                    e.checkPhy = true;
                    e.phy = text;
                } else if (category == "TEXTTABLE") {
                    placed = 0;
                }
                built.pdu.Place(byte, bit, static_cast<std::uint32_t>(bits), placed);
                e.checkCode = true;
                // The third parameter's pattern, 90 + 39 = 129, is expected as "-127" for an 8-bit
                // Int32 and as "129" for UInt32.
                e.code = coded.baseType == CodedBaseType::Int32 ? SignedText(placed, static_cast<std::uint32_t>(bits))
                                                                : std::to_string(placed);
            }
        }
        // Follows this parameter's own end, rounded up to a whole byte, not the end of the PDU. An
        // explicit position further forward therefore also moves what comes after it.
        next = byte + (bit + static_cast<std::uint64_t>(bits) + 7) / 8;
        built.expected.push_back(e);
    }
    // Reached only when no parameter stopped the loop; a response with a null or empty parameter
    // collection also ends here, with an empty PDU.
    built.complete = true;
    return built;
}

// Every location that the project's logical links lead to.
inline std::vector<asam::IMCDDbLocation*> LocationsOf(asam::IMCDDbVehicleInformations* vehicles)
{
    // One entry per link in vehicle order, so a location shared by two links appears twice. Both
    // collections count from 1.
    std::vector<asam::IMCDDbLocation*> locations;
    for (std::uint32_t v = 1; v <= vehicles->GetCount(); ++v) {
        asam::IMCDDbLogicalLinks* links = vehicles->GetItemByIndex(v)->GetDbLogicalLinks();
        for (std::uint32_t l = 1; l <= links->GetCount(); ++l)
            locations.push_back(links->GetItemByIndex(l)->GetDbLocation());
    }
    return locations;
}

}  // namespace testsupport

#endif
