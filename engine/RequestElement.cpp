/*
 * Turns a REQUEST node, seen from one layer, into its parameter list and the hexadecimal text of
 * its default PDU. The PDU is built on first demand: BuildDefaultPdu walks the PARAMs in document
 * order, Encode turns a constant or default into bytes, Shifted moves them to their bit position,
 * and the result is ORed into the message. A parameter whose value cannot be coded still takes up
 * its known length in zero bits, so that those after it keep their place. HexText writes the
 * finished bytes, which GetDefaultPdu cuts to the caller's buffer.
 */
#include "engine/RequestElement.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/DataObject.h"
#include "engine/DiagLayer.h"
#include "engine/EngineLog.h"
#include "engine/LoadedProject.h"
#include "engine/OdxXml.h"
#include "engine/ParamRefElement.h"
#include "engine/ParameterElement.h"

namespace engine {

namespace {

typedef std::vector<std::uint8_t> Bytes;

constexpr std::int32_t kPduTextType = 1;
// Whole bytes that fit the 259 characters of a value text.
constexpr std::size_t kPduTextChars = 258;
// A byte position beyond this is damage, not a message.
constexpr std::int32_t kMaxPduBytes = 65536;
// 524288, so that a bit length within it can be rounded up to whole bytes without overflowing an
// int.
constexpr std::int32_t kMaxPduBits = kMaxPduBytes * 8;

// A field of `bits` bits (the lowest bits of the big-endian bytes) moved up by `shift` bits,
// in (bits + shift + 7) / 8 bytes.
Bytes Shifted(const Bytes& field, int bits, int shift)
{
    // Rounded up to whole bytes: the 3 bits of 05 moved up by 6 need (3 + 6 + 7) / 8 = 2 bytes and
    // give 01 40.
    Bytes out(static_cast<std::size_t>((bits + shift + 7) / 8));
    // Bit 0 is the lowest bit of the last byte, in the field as in the result. Bits beyond the
    // field's bytes stay 0, so a field shorter than `bits` is allowed.
    for (int bit = 0; bit < bits && static_cast<std::size_t>(bit / 8) < field.size(); ++bit) {
        if (!(field[field.size() - 1 - static_cast<std::size_t>(bit / 8)] >> (bit % 8) & 1))
            continue;
        const int target = bit + shift;
        out[out.size() - 1 - static_cast<std::size_t>(target / 8)] |= static_cast<std::uint8_t>(1 << (target % 8));
    }
    return out;
}

// The bytes of a hexadecimal text (an odd count of digits has a leading 0).
Bytes HexBytes(const std::string& hex)
{
    // The digits must be hexadecimal, of either case: setting 0x20 turns A-F into a-f.
    auto digit = [](char c) { return static_cast<std::uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10); };
    const std::string digits = hex.size() % 2 ? "0" + hex : hex;
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(digit(digits[i]) << 4 | digit(digits[i + 1])));
    return bytes;
}

std::string HexText(const Bytes& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

// The bytes of a coded `value` as the DIAG-CODED-TYPE lays it out, before placing, and their
// bit count; false when the type cannot code the value here (no number, a length that only the
// PDU or a length key gives).
bool Encode(const XmlNode* codedType, const std::string& value, Bytes& bytes, int& bits)
{
    if (!codedType)
        return false;
    const CodedType type = ReadCodedType(codedType);
    const std::string& base = type.baseDataType;
    const bool isFloat = base == "A_FLOAT32" || base == "A_FLOAT64";
    const bool isNumber = isFloat || base == "A_INT32" || base == "A_UINT32";
    const bool isText = base == "A_ASCIISTRING" || base == "A_UTF8STRING" || base == "A_UNICODE2STRING";
    const bool highLow = Attribute(codedType, "IS-HIGHLOW-BYTE-ORDER") != "false";
    // Refused before the value is coded, so that a damaged length cannot lead to a huge buffer.
    if (type.bitLength > kMaxPduBits)
        return false;
    const std::string hex = CodedValueHex(value, base, type.bitLength);
    // No hex text means the value cannot be coded, except for an empty string, which is a valid
    // value of zero bytes.
    if (hex.empty() && !(isText && value.empty()))
        return false;
    Bytes data = HexBytes(hex);

    if (isNumber) {
        // A float's width follows from its base type, whatever bit length is given; an integer
        // needs one of 1 to 64 bits.
        bits = isFloat ? (base == "A_FLOAT32" ? 32 : 64) : type.bitLength;
        if (bits <= 0 || bits > 64 || type.lengthKind != "STANDARD-LENGTH-TYPE")
            return false;
        // The hex text has the highest byte first; the other byte order turns the whole number
        // round, 12 34 into 34 12.
        if (!highLow)
            std::reverse(data.begin(), data.end());
        bytes.swap(data);
        return true;
    }
    const bool wide = base == "A_UNICODE2STRING";
    // Text keeps the order of its characters; only the bytes within each pair are swapped, 00 41
    // into 41 00.
    if (wide && !highLow)
        for (std::size_t i = 0; i + 1 < data.size(); i += 2)
            std::swap(data[i], data[i + 1]);

    if (type.lengthKind == "STANDARD-LENGTH-TYPE") {
        if (type.bitLength <= 0)
            return false;
        // Longer data loses its end, shorter data is filled up with zero bytes.
        data.resize(static_cast<std::size_t>((type.bitLength + 7) / 8), 0);
        bits = type.bitLength;
    } else if (type.lengthKind == "MIN-MAX-LENGTH-TYPE") {
        const std::string termination = Attribute(codedType, "TERMINATION");
        // Cutting comes first, because the terminator depends on what is left: with a maximum of
        // 8, a text of 3 bytes gets one, while 8 or more bytes are cut to 8 and get none.
        if (type.maxLength >= 0 && data.size() > static_cast<std::size_t>(type.maxLength))
            data.resize(static_cast<std::size_t>(type.maxLength));
        if (termination != "END-OF-PDU" &&
            (type.maxLength < 0 || data.size() < static_cast<std::size_t>(type.maxLength)))
            data.insert(data.end(), wide ? 2 : 1, termination == "HEX-FF" ? 0xFF : 0x00);
        // A minimum beyond any message is damage: bounded as the bit length is.
        if (type.minLength > kMaxPduBytes)
            return false;
        if (type.minLength > 0 && data.size() < static_cast<std::size_t>(type.minLength))
            data.resize(static_cast<std::size_t>(type.minLength), 0);
        bits = static_cast<int>(data.size() * 8);
    } else if (type.lengthKind == "LEADING-LENGTH-INFO-TYPE") {
        const std::int32_t lengthBits = ChildInt32(codedType, "BIT-LENGTH", -1);
        if (lengthBits <= 0 || lengthBits > 64)
            return false;
        // The prefix counts the bytes of the data alone, so it is made before being put in front;
        // `bits` then covers both.
        Bytes prefixed = HexBytes(CodedValueHex(std::to_string(data.size()), "A_UINT32", lengthBits));
        prefixed.insert(prefixed.end(), data.begin(), data.end());
        data.swap(prefixed);
        bits = static_cast<int>(data.size() * 8);
    } else {
        return false;
    }
    bytes.swap(data);
    return true;
}

}  // namespace

RequestElement::RequestElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* request)
    : NamedElement<OdxRequestElement>(TextsOf(request)), m_project(project), m_layer(layer), m_request(request)
{
}

RequestElement* RequestElement::For(LoadedProject& project, const DiagLayer& layer, const XmlNode* request)
{
    return project.ElementFor<RequestElement>(
        &layer, request, [&] { return project.Store().New<RequestElement>(project, layer, request); });
}

OdxNamedList* RequestElement::GetRequestParameterList()
{
    return m_parameters.Get(
        [this] { return ParamRefList<RequestParameterElement>(m_project, m_layer, m_request); });
}

void RequestElement::GetDefaultPdu(ValueText* pdu)
{
    if (!pdu)
        return;
    m_pduOnce.Call([this] { m_pdu = BuildDefaultPdu(); });
    pdu->type = kPduTextType;
    // 258 is even, so the cut falls between two bytes: at most 129 bytes are shown, while m_pdu
    // keeps the whole text.
    CopyCut(m_pdu, pdu->text, kPduTextChars);
}

std::string RequestElement::BuildDefaultPdu()
{
    Bytes pdu;
    // Where a parameter without BYTE-POSITION starts: after the one before, when its length is known.
    bool cursorKnown = true;
    std::size_t cursor = 0;
    for (const XmlNode* param : ElementsAt(m_request, "PARAMS/PARAM")) {
        const std::string name = ShortNameOf(param);
        const std::string kind = Attribute(param, "xsi:type");
        const XmlNode* bytePosition = Child(param, "BYTE-POSITION");
        std::int32_t position = 0;
        // An unusable BYTE-POSITION, or none while the cursor is lost, skips the parameter. The
        // cursor then stays lost until a parameter with a usable BYTE-POSITION is placed.
        if (bytePosition ? !ReadInt32(bytePosition, position) || position < 0 || position >= kMaxPduBytes
                         : !cursorKnown) {
            cursorKnown = false;
            continue;
        }
        const std::size_t start = bytePosition ? static_cast<std::size_t>(position) : cursor;
        const int bitPosition = ChildInt32(param, "BIT-POSITION", 0) & 7;

        Bytes field;
        int bits = 0;
        bool coded = false;
        if (kind == "CODED-CONST") {
            coded = Encode(Child(param, "DIAG-CODED-TYPE"), ChildText(param, "CODED-VALUE"), field, bits);
            if (!coded)
                LogDataDefect(param, "layer " + m_layer.ShortName() + ": request " + ShortName() + ": parameter " + name +
                              ": CODED-VALUE \"" + ChildText(param, "CODED-VALUE") +
                              "\" cannot be coded by its DIAG-CODED-TYPE, its bytes are 0");
        } else if (kind == "PHYS-CONST" || kind == "VALUE") {
            // Both kinds carry a physical value, which the data object must first turn into a
            // coded one. Failure is not logged here; the zero bytes below take its place.
            const XmlNode* physical =
                Child(param, kind == "PHYS-CONST" ? "PHYS-CONSTANT-VALUE" : "PHYSICAL-DEFAULT-VALUE");
            const XmlNode* dataObject = ParameterOf(m_project, m_layer, param)->DataObjectNode();
            coded = physical && Encode(Child(dataObject, "DIAG-CODED-TYPE"),
                                       CodedValueOfPhysical(FlatText(physical), dataObject), field, bits);
        }
        // Other kinds, and values that could not be coded, reserve their length in zeros; this
        // replaces whatever Encode left in `bits`. Without a usable length the start of the next
        // parameter is unknown.
        if (!coded) {
            bits = ParameterOf(m_project, m_layer, param)->GetBitLength();
            if (bits <= 0 || bits > kMaxPduBits) {
                cursorKnown = false;
                continue;
            }
            field.assign(static_cast<std::size_t>((bits + 7) / 8), 0);
        }
        const Bytes placed = Shifted(field, bits, bitPosition);
        // Checked before the PDU grows, so a position near the limit cannot push it past 65536
        // bytes.
        if (start + placed.size() > static_cast<std::size_t>(kMaxPduBytes)) {
            cursorKnown = false;
            continue;
        }
        if (pdu.size() < start + placed.size())
            pdu.resize(start + placed.size(), 0);
        // ORed, not assigned, as parameters may share a byte: a 4-bit A at bit 4 and a 4-bit 5 at
        // bit 0 give A5.
        for (std::size_t i = 0; i < placed.size(); ++i)
            pdu[start + i] |= placed[i];
        // The next parameter without BYTE-POSITION starts on a fresh byte after this one, not
        // after the furthest byte of the PDU: 12 bits at byte 1, bit 4, take (12 + 4 + 7) / 8 = 2
        // bytes, so the cursor is 3.
        cursor = start + placed.size();
        cursorKnown = true;
    }
    return HexText(pdu);
}

}  // namespace engine
