/*
 * Turns a coded text into a string of '0' and '1' characters, places those bits in whole bytes and
 * returns them as hexadecimal digits. `Encode` stores the parameter and a copy of the record,
 * `ReadDiagCodedType` loads the coding members from them, and the length kind selects one of the
 * Encode...Type steps. These get their bits from `BitsOf`, which also checks the width, and leave
 * the piece in `m_result`. A step that refuses a value returns false with its reason in the
 * record's `Err`. Since the steps communicate through members, they depend on the parameter,
 * record and coded type being set first.
 */
#include "coding/Encoder.h"

#include <cstring>
#include <string>

#include <tinyxml.h>

#include "coding/Codecs.h"
#include "coding/CompuInverse.h"
#include "coding/Convert.h"
#include "coding/ConvertCodes.h"
#include "system/XmlPathReader.h"
#include "coding/NumberText.h"
#include "coding/TextEncodings.h"
#include "database/DbParameter.h"
#include "platform/CodePage.h"

namespace encoder {
const char* const kNoBits = "PHY->INTERNAL\xBB\xF1\xC8\xA1\xCA\xFD\xBE\xDD\xCA\xA7\xB0\xDC;";
const char* const kBadLength = "PHY->INTERNAL\xBB\xF1\xC8\xA1\xCA\xFD\xBE\xDD\xB5\xC4\xB3\xA4\xB6\xC8\xB4\xED\xCE\xF3;";
}  // namespace encoder

namespace {

// The most significant bit comes first: 5 in a width of 8 gives "00000101". The width may not
// exceed 64, the size of the word being shifted.
std::string WordToBits(std::uint64_t word, int width)
{
    std::string bits(static_cast<std::size_t>(width), '0');
    for (int i = 0; i < width; ++i)
        if ((word >> (width - 1 - i)) & 1u)
            bits[static_cast<std::size_t>(i)] = '1';
    return bits;
}

// The bytes of the code page 936 text as UTF-8, ending before a byte sequence it cannot read.
std::string Utf8BytesOf(const std::string& text)
{
    return platform::Utf16ToUtf8(platform::AnsiToUtf16(text, platform::OnBadCharacter::Stop),
                                 platform::OnBadCharacter::Stop);
}

std::string BytesToBits(const std::string& bytes)
{
    std::string bits;
    bits.reserve(bytes.size() * 8);
    for (unsigned char c : bytes)
        bits += WordToBits(c, 8);
    return bits;
}

// A bit position counts within one byte.
constexpr std::int32_t kMaxBitPosition = 7;
// Wider BCD values than 2 × 19 digits of eight bits are not formed.
constexpr std::int64_t kMaxBcdBits = 152;

bool IsConstant(std::uint32_t type)
{
    return type == coding::kParamReserved || type == coding::kParamCodedConst || type == coding::kParamPhysConst;
}

}  // namespace

const TiXmlElement* DataObjectElementOf(CMCDDbParameter* parameter)
{
    try {
        OdxParameterElement* engine = parameter ? parameter->GetEngineElement() : nullptr;
        return engine ? engine->GetXmlElement() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

CCodedValueEncoder::CCodedValueEncoder() = default;
CCodedValueEncoder::~CCodedValueEncoder() = default;

// The record is taken by value, so the error text written into it stays in the encoder and the
// caller's record does not change.
std::string CCodedValueEncoder::Encode(CMCDDbParameter* parameter, MatchParamInfo record)
{
    m_parameter = parameter;
    m_record = std::move(record);
    m_result.clear();
    m_failed = false;
    m_codedType = nullptr;
    if (!m_parameter)
        return std::string();
    const TiXmlElement* element = DataObjectElementOf(m_parameter);
    m_codedType = GetXmlPathElement(element, "DIAG-CODED-TYPE");
    ReadDiagCodedType();
    // Tested before the length kind, so a value without coded text gives an empty piece and no
    // failure.
    if (m_record.Code.empty())
        return std::string();
    if (!element)
        return EncodeWithoutElement();

    // A length kind that matches none of the four leaves this false and so counts as a failure.
    bool ok = false;
    if (m_lengthKind == "LEADING-LENGTH-INFO-TYPE")
        ok = EncodeLeadingLengthInfoType();
    else if (m_lengthKind == "PARAM-LENGTH-INFO-TYPE")
        ok = EncodeLengthInfoType();
    else if (m_lengthKind == "MIN-MAX-LENGTH-TYPE")
        ok = EncodeMinMaxLengthType();
    else if (m_lengthKind == "STANDARD-LENGTH-TYPE")
        ok = EncodeStandardLengthType();
    if (!ok) {
        m_failed = true;
        return std::string();
    }
    return m_result;
}

bool CCodedValueEncoder::TryEncode(CMCDDbParameter* parameter, const MatchParamInfo& record, std::string& piece,
                                   std::string& error)
{
    try {
        piece = Encode(parameter, record);
        if (!m_failed)
            return true;
        error = m_record.Err;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "encoding failed";
    }
    // `Encode` clears the flag at its start and may then raise, so it is set here for `Failed` to
    // agree with the returned false.
    m_failed = true;
    piece.clear();
    return false;
}

void CCodedValueEncoder::ReadDiagCodedType()
{
    // The width settled by the conversion comes first. When it is zero or negative, only a
    // reserved or constant parameter falls back to the database; another type keeps the value, and
    // `BitsOf` decides whether it can be used.
    m_bitLength = m_record.matchLen;
    // A constant is set by nobody: its width is the database's bit length.
    if (m_bitLength <= 0 && m_parameter) {
        try {
            if (IsConstant(m_parameter->GetParameterType()))
                m_bitLength = m_parameter->GetBitLength();
        } catch (...) {
        }
    }
    m_lengthKind = GetXmlAttributeText(m_codedType, "xsi:type");
    m_encoding = GetXmlAttributeText(m_codedType, "BASE-TYPE-ENCODING");
    m_highLow = GetXmlBoolAttribute(m_codedType, "IS-HIGHLOW-BYTE-ORDER", true);
    m_codedBaseType = GetXmlAttributeText(m_codedType, "BASE-DATA-TYPE");
    m_condensed = GetXmlBoolAttribute(m_codedType, "CONDENSED", false);
    m_termination = GetXmlAttributeText(m_codedType, "TERMINATION");
    m_bitMask = GetXmlPathText(m_codedType, "BIT-MASK");
}

std::string CCodedValueEncoder::EncodeWithoutElement()
{
    const std::uint32_t type = m_parameter->GetParameterType();
    if (type == coding::kParamReserved) {
        const std::int32_t position = m_parameter->GetBitPosition();
        if (position > kMaxBitPosition) {
            m_record.Err = encoder::kBadLength;
            m_failed = true;
            return std::string();
        }
        const std::string bits = std::string(position > 0 ? static_cast<std::size_t>(position) : 0, '0') + m_record.Code;
        std::string hex = BitsToHex(bits);
        // The digits are filled up to whole bytes: 12 bits give (12 + 7) / 8 = 2 bytes, so 4
        // digits.
        const std::size_t width = 2 * ((bits.size() + 7) / 8);
        if (hex.size() < width)
            hex.insert(0, width - hex.size(), '0');
        return hex;
    }
    if (m_parameter->GetDataType() == coding::kDataTypeTroubleCode) {
        // The code's digits in upper case, exactly filling its bit length.
        const std::int32_t bits = m_parameter->GetBitLength();
        // Each digit stands for four bits, so "C123" needs a bit length of 16. Without a positive
        // bit length only the digits are tested.
        if (!IsHexDigitText(m_record.Code) ||
            (bits > 0 && static_cast<std::int64_t>(m_record.Code.size()) * 4 != bits)) {
            m_record.Err = encoder::kBadLength;
            m_failed = true;
            return std::string();
        }
        return ToUpperAscii(m_record.Code);
    }
    const std::int32_t bits = m_parameter->GetBitLength();
    // A quarter of the bit length is passed on, 3 for 12 bits, and 0 when there is no positive
    // length.
    return DecimalToHex(m_record.Code, static_cast<std::uint32_t>(bits > 0 ? bits / 4 : 0));
}

// Each branch leaves `bits` empty when the base type, encoding or width cannot be served, and the
// two tests at the end turn that, or a wrong bit count, into the error text. Number readers may
// raise from here; `TryEncode` catches that.
bool CCodedValueEncoder::BitsOf(std::int64_t width, std::string& bits)
{
    bits.clear();
    const std::string& code = m_record.Code;
    const bool usableWidth = width >= 1 && width <= 64;
    if (m_codedBaseType == "A_INT32") {
        if (usableWidth) {
            // A negative number passes through its 64-bit two's complement pattern, because the
            // bit writer takes unsigned text: "-2" is handed over as 18446744073709551614.
            const std::uint64_t pattern = static_cast<std::uint64_t>(TextToInt64(code));
            bits = UIntTextToBits(std::to_string(pattern), static_cast<std::uint32_t>(width));
        }
    } else if (m_codedBaseType == "A_UINT32") {
        if (m_encoding == "NONE" || m_encoding.empty()) {
            if (usableWidth)
                bits = UIntTextToBits(code, static_cast<std::uint32_t>(width));
        } else if (m_encoding == "BCD-P" && width > 0 && width <= kMaxBcdBits) {
            // Packed BCD spends four bits on a digit and unpacked BCD eight.
            bits = BcdDigitsToBits(code, static_cast<std::uint32_t>(width), 4);
        } else if (m_encoding == "BCD-UP" && width > 0 && width <= kMaxBcdBits) {
            bits = BcdDigitsToBits(code, static_cast<std::uint32_t>(width), 8);
        }
    } else if (m_codedBaseType == "A_FLOAT32" || m_codedBaseType == "A_FLOAT64") {
        // The width, not the base type, chooses between single and double precision. The bytes are
        // copied into an integer to get at the pattern: 1.0 in 32 bits becomes 3F800000.
        const double x = TextToDouble(code);
        if (width == 32) {
            const float single = static_cast<float>(x);
            std::uint32_t word = 0;
            std::memcpy(&word, &single, sizeof word);
            bits = WordToBits(word, 32);
        } else if (width == 64) {
            std::uint64_t word = 0;
            std::memcpy(&word, &x, sizeof word);
            bits = WordToBits(word, 64);
        }
    } else if (m_codedBaseType == "A_ASCIISTRING") {
        // A negative width must not reach the cast, where -1 would turn into 4294967295.
        if (width >= 0)
            bits = TextToBits(code, static_cast<std::uint32_t>(width));
    } else if (m_codedBaseType == "A_UTF8STRING") {
        // The text's UTF-8 bytes, as the decoder reads them.
        const std::string bytes = Utf8BytesOf(code);
        // Text too long for the width leaves no bits and reports `kNoBits`. Shorter text gets its
        // bits but then fails the width comparison below with `kBadLength`, so only an exact fit
        // is encoded.
        if (width >= 0 && width % 8 == 0 && static_cast<std::int64_t>(bytes.size()) * 8 <= width)
            bits = BytesToBits(bytes);
    } else if (m_codedBaseType == "A_UNICODE2STRING") {
        if (width >= 0)
            bits = TextToUcs2Bits(code, static_cast<std::uint32_t>(width));
    } else if (m_codedBaseType == "A_BYTEFIELD") {
        // The width plays no part in forming these bits; the comparison below refuses a field
        // whose digits do not fill it.
        bits = HexToBitsCopy(code);
    }
    // Emptiness is tested before the width, so a value without bits is refused even when the width
    // is 0.
    if (bits.empty()) {
        m_record.Err = encoder::kNoBits;
        return false;
    }
    if (static_cast<std::int64_t>(bits.size()) != width) {
        m_record.Err = encoder::kBadLength;
        return false;
    }
    return true;
}

bool CCodedValueEncoder::CodedTextToBits(std::string& bits)
{
    return BitsOf(m_bitLength, bits) && PositionFits();
}

bool CCodedValueEncoder::PositionFits()
{
    // A position beyond its byte cannot be placed.
    std::int32_t position = 0;
    // An engine failure counts as position 0, just as in `ShiftToBitPosition`, so the check and
    // the later shift work with the same number. A negative position passes and causes no shift.
    try {
        position = m_parameter ? m_parameter->GetBitPosition() : 0;
    } catch (...) {
        position = 0;
    }
    if (position <= kMaxBitPosition)
        return true;
    m_record.Err = encoder::kBadLength;
    return false;
}

void CCodedValueEncoder::ShiftToBitPosition(std::string& bits)
{
    std::int32_t position = 0;
    try {
        position = m_parameter ? m_parameter->GetBitPosition() : 0;
    } catch (...) {
        position = 0;
    }
    // The position counts from the low end, so its zeros go behind the value, and the byte is then
    // filled up in front: "101" at position 2 becomes "10100", then "00010100", which is 14 in
    // hexadecimal.
    if (position > 0)
        bits.append(static_cast<std::size_t>(position), '0');
    if (bits.size() % 8 != 0)
        bits.insert(0, 8 - bits.size() % 8, '0');
}

void CCodedValueEncoder::SwapByteOrder(std::string& hex)
{
    if (m_codedBaseType == "A_UNICODE2STRING" && hex.size() % 4 == 0) {
        // Low byte first within each unit; the units keep their order.
        for (std::size_t i = 0; i < hex.size(); i += 4) {
            std::swap(hex[i], hex[i + 2]);
            std::swap(hex[i + 1], hex[i + 3]);
        }
        return;
    }
    // Reversal moves pairs of digits, so it needs whole bytes; callers pad their bits to a
    // multiple of eight before converting them.
    if (hex.size() % 2 != 0) {
        hex.clear();
        return;
    }
    std::string swapped;
    swapped.reserve(hex.size());
    // Pairs are taken from the end, so "A1B2C3" becomes "C3B2A1". The unsigned index stops at 0
    // and does not wrap.
    for (std::size_t i = hex.size(); i >= 2; i -= 2)
        swapped.append(hex, i - 2, 2);
    hex = swapped;
}

void CCodedValueEncoder::AppendTermination(std::string& hex)
{
    // The terminator is one character unit: two bytes for UCS-2 text, otherwise one. Any other
    // termination text adds nothing.
    const bool wide = m_codedBaseType == "A_UNICODE2STRING";
    if (m_termination == "ZERO")
        hex += wide ? "0000" : "00";
    else if (m_termination == "HEX-FF")
        hex += wide ? "FFFF" : "FF";
}

void CCodedValueEncoder::ApplyBitMask(std::string& bits)
{
    if (m_bitMask.empty())
        return;
    const std::string mask = HexToBits(m_bitMask);
    std::size_t width = mask.size();
    // A condensed value has one bit for each one in the mask, an uncondensed value one for each
    // mask position. When that count differs from the value's bits or the settled length, the bits
    // stay as they are.
    if (m_condensed) {
        width = 0;
        for (char c : mask)
            width += c == '1';
    }
    if (bits.size() != width || static_cast<std::int64_t>(width) != m_bitLength)
        return;
    std::string result;
    result.reserve(mask.size());
    std::size_t index = 0;
    // Uncondensed, the mask clears bits in place: "10100101" under 0F becomes "00000101".
    // Condensed, `index` advances only at a one, which spreads the bits: "10" under A0 becomes
    // "10000000", eight bits from two.
    for (char m : mask) {
        if (m == '1') {
            result += index < bits.size() ? bits[index] : '0';
            ++index;
        } else {
            result += '0';
            if (!m_condensed)
                ++index;
        }
    }
    bits = result;
}

bool CCodedValueEncoder::PlaceBits(std::string bits)
{
    // The shift comes first because it also fills the bits up to whole bytes, which the byte swap
    // relies on.
    ShiftToBitPosition(bits);
    std::string hex = BitsToHex(bits);
    if (!m_highLow)
        SwapByteOrder(hex);
    m_result = hex;
    return true;
}

bool CCodedValueEncoder::EncodeLengthInfoType()
{
    std::string bits;
    if (!CodedTextToBits(bits))
        return false;
    return PlaceBits(bits);
}

bool CCodedValueEncoder::EncodeLeadingLengthInfoType()
{
    // A length field of BIT-LENGTH bits holding the number of bytes that follow it.
    std::int64_t fieldBits = 0;
    // The field is limited to 64 bits because the byte count written into it is a 64-bit number.
    if (ParseDecimalInt64(GetXmlPathText(m_codedType, "BIT-LENGTH"), fieldBits) != NumberTextResult::kOk ||
        fieldBits < 1 || fieldBits > 64) {
        m_record.Err = encoder::kBadLength;
        return false;
    }
    const std::string& code = m_record.Code;
    // Strings and byte fields are measured from the coded text itself, so `BitsOf` is given the
    // width the text really has: ASCII "ABC" gives 24 bits, the byte field "0A1B" 16. Number types
    // keep the settled bit length.
    std::int64_t width = m_bitLength;
    if (m_codedBaseType == "A_ASCIISTRING")
        width = static_cast<std::int64_t>(code.size()) * 8;
    else if (m_codedBaseType == "A_UTF8STRING")
        width = static_cast<std::int64_t>(Utf8BytesOf(code).size()) * 8;
    else if (m_codedBaseType == "A_UNICODE2STRING")
        width = static_cast<std::int64_t>(TextToUcs2Hex(code).size()) * 4;
    else if (m_codedBaseType == "A_BYTEFIELD")
        width = static_cast<std::int64_t>(code.size()) * 4;
    std::string bits;
    if (!BitsOf(width, bits) || !PositionFits())
        return false;
    // The value starts on a byte boundary, so it is only filled up in front; the bit position
    // applies to the length field further down.
    if (bits.size() % 8 != 0)
        bits.insert(0, 8 - bits.size() % 8, '0');
    std::string value = BitsToHex(bits);
    const std::uint64_t bytes = value.size() / 2;
    // Refuses a count that the field cannot hold: with 8 bits, 255 bytes pass and 256 do not. The
    // first condition matters because shifting a 64-bit number by 64 is undefined.
    if (fieldBits < 64 && bytes >> fieldBits) {
        m_record.Err = encoder::kBadLength;
        return false;
    }
    std::string field = UIntTextToBits(std::to_string(bytes), static_cast<std::uint32_t>(fieldBits));
    ShiftToBitPosition(field);
    std::string length = BitsToHex(field);
    // The two parts are swapped separately, so the length field stays in front of the value.
    if (!m_highLow) {
        SwapByteOrder(length);
        SwapByteOrder(value);
    }
    // For example, ASCII "ABC" with an 8-bit field at position 0 and high byte first gives
    // "03414243".
    m_result = length + value;
    return true;
}

bool CCodedValueEncoder::EncodeMinMaxLengthType()
{
    if (!EncodeLengthInfoType())
        return false;
    // A value of the maximum length ends there; a terminator after it would not be read.
    const std::int32_t maxBytes = MaxLengthOrNone(m_parameter);
    // Two digits make a byte: with a maximum of 4 bytes, a 3-byte value gets its terminator and a
    // 4-byte value does not. Without a maximum the terminator is added at any length.
    if (maxBytes < 0 || static_cast<std::int64_t>(m_result.size()) / 2 < maxBytes)
        AppendTermination(m_result);
    return true;
}

bool CCodedValueEncoder::EncodeStandardLengthType()
{
    std::string bits;
    if (!CodedTextToBits(bits))
        return false;
    // The mask applies to the value before it is shifted to its bit position. It also has to
    // follow the width check in `CodedTextToBits`, since a condensed mask makes the bit string
    // longer than the settled length.
    ApplyBitMask(bits);
    return PlaceBits(bits);
}
