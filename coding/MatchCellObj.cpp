/*
 * Decodes a value that has its own data object, from the PDU's bits to its physical value. Match
 * places the record, stores the working state in members and picks a way to find the length:
 * fixed, taken from a key, counted by a leading field, or bounded by a minimum and maximum. Each
 * way cuts the value's bits and hands them to Decode, which makes the coded text, tests the
 * internal constraint and applies the computation method. Finish then sets the final IsMatched.
 * The helpers work on the members that Match fills, so they depend on Match having run first.
 */
#include "coding/MatchCellObj.h"

#include <algorithm>
#include <climits>

#include "coding/Codecs.h"
#include "coding/Compu.h"
#include "coding/NumberText.h"
#include "coding/TextEncodings.h"
#include "database/DataMediator.h"
#include "database/DbParameter.h"
#include "engine/api/OdxElements.h"
#include "interface/IMCDConstraint.h"

const char kErrLengthMismatchesType[] =
    "\xCA\xFD\xBE\xDD\xB5\xC4\xB3\xA4\xB6\xC8\xD3\xEB\xCA\xFD\xBE\xDD\xC0\xE0\xD0\xCD\xB2\xBB\xC6\xA5\xC5\xE4\xA3\xA1";
const char kErrBadMinMaxLength[] =
    "\xB2\xBB\xB6\xA8\xB3\xA4\xCA\xFD\xBE\xDD\xB5\xC4\xD7\xEE\xB4\xF3\xA1\xA2\xD0\xA1\xD6\xB5\xD3\xD0\xCE\xF3\xA3\xA1";
const char kErrPduBelowMinLength[] =
    "PDU\xB3\xA4\xB6\xC8\xB2\xBB\xB7\xFB\xBA\xCF\xB2\xBB\xB6\xA8\xB3\xA4\xCA\xFD\xBE\xDD\xB5\xC4\xB5\xC4\xD7\xEE\xD0"
    "\xA1\xB3\xA4\xB6\xC8\xA3\xA1";
const char kErrInternalOutOfLimits[] =
    "\xC4\xDA\xB2\xBF\xD6\xB5\xB5\xC4\xB7\xB6\xCE\xA7\xB3\xAC\xB9\xFD\xC1\xCB\xBD\xE7\xCF\xDE\xA3\xA1";

namespace {

// The one validity code that ConstraintViolated accepts; a scale with any other code rejects the
// values inside it.
constexpr std::int32_t kValidScale = 0x602;
constexpr std::size_t kValidityTextBytes = 1000;
constexpr std::size_t kShortNameBytes = 256;

std::int32_t ClampToInt32(std::uint64_t bits)
{
    return bits > static_cast<std::uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(bits);
}

// A fixed length as the record keeps it: the engine's 32-bit value (-1 stays -1), larger ones cut.
std::int32_t FixedMatchLength(std::uint64_t bits)
{
    // An engine length of -1 arrives here as 4294967295 and turns back into -1 through the two
    // casts; a length above 32 bits becomes INT32_MAX.
    return bits > UINT32_MAX ? INT32_MAX : static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

// Reverses the byte order of a hexadecimal text. A UCS-2 text of whole units swaps the two bytes
// of each unit and keeps the units in order; an odd text becomes empty.
std::string ReverseByteOrder(const std::string& hex, CodedBaseType type)
{
    if (hex.size() % 2 != 0)
        return std::string();
    std::string out(hex.size(), '0');
    // 00410042 becomes 41004200 here, while the full reversal below would give 42004100 and so
    // swap the characters too. A UCS-2 text that ends in half a unit takes the full reversal.
    if (type == CodedBaseType::Unicode2String && hex.size() % 4 == 0) {
        for (std::size_t i = 0; i < hex.size(); i += 4) {
            out[i] = hex[i + 2];
            out[i + 1] = hex[i + 3];
            out[i + 2] = hex[i];
            out[i + 3] = hex[i + 1];
        }
        return out;
    }
    const std::size_t n = hex.size();
    for (std::size_t i = 0; i < n; i += 2) {
        out[i] = hex[n - i - 2];
        out[i + 1] = hex[n - i - 1];
    }
    return out;
}

// The length bits of a value that starts at bytePos, bitPos: the bytes that hold them (their byte
// order reversed when not high byte first), of which the value's bits end bitPos bits before the
// end. False when the PDU text does not hold them all.
bool CutValueBits(const std::string& pdu, std::int32_t bytePos, std::int32_t bitPos, std::uint64_t length, bool highLow,
                  CodedBaseType type, std::string& bits)
{
    const std::uint64_t skip = static_cast<std::uint64_t>(bitPos);
    // Counts the skipped low bits as well, since they share the value's bytes: 5 bits at bit 2
    // need (2 + 5 + 7) / 8 = 1 byte.
    const std::uint64_t bytes = length == 0 ? 0 : (skip + length + 7) / 8;
    const std::uint64_t from = 2 * static_cast<std::uint64_t>(bytePos);
    if (highLow)
        bits = HexPieceToBits(from, 2 * bytes, pdu);
    else
        bits = HexToBits(ReverseByteOrder(CutPiece(from, 2 * bytes, pdu), type));
    // Whole bytes starting at bit 0 need no trimming.
    if (bits.size() == length)
        return true;
    if (bits.size() < skip + length)
        return false;
    // Bit positions count from the low end, so the cut is measured from the back: for byte 6A,
    // 01101010, with bitPos 2 and length 5 it starts at index 8 - 2 - 5 = 1 and gives 11010.
    bits = bits.substr(bits.size() - skip - length, length);
    return true;
}

}  // namespace

bool CMatchCell_OBJ::Match(std::int32_t bytePos, std::int32_t bitPos, CMCDDbParameter* parameter,
                           MatchParamInfo& record)
{
    // Asks LocateRecordStart directly instead of ResolvePosition, which would treat a start
    // exactly at the PDU's end as a failure; an empty variable-length value may stand there.
    const RecordStart start = LocateRecordStart(m_mediator, bytePos, bitPos, record);
    if (start == RecordStart::Outside || !parameter) {
        record.IsMatched = MatchParamInfo::kNotPresent;
        return false;
    }
    m_parameter = parameter;
    m_bytePos = bytePos;
    m_bitPos = bitPos;
    OdxParameterElement* element = parameter->GetEngineElement();
    m_dataObject = element ? element->GetXmlElement() : nullptr;
    m_codedType = ReadCodedType(m_dataObject);
    const std::int32_t bitLength = parameter->GetBitLength();
    // A length of -1 becomes 4294967295 here, so it fails the range tests in MatchFixedLength
    // instead of passing as a small number.
    m_bitLength = static_cast<std::uint32_t>(bitLength);
    if (!m_dataObject)
        return false;

    if (start == RecordStart::AtEnd) {
        // Only a variable-length value without a minimum may start where the PDU ends.
        bool mayBeEmpty = false;
        // A minimum that cannot be read counts as not allowing an empty value.
        if (m_codedType.lengthKind == CodedLengthKind::MinMaxLength) {
            try {
                mayBeEmpty = parameter->GetMinLength() == 0;
            } catch (...) {
            }
        }
        if (!mayBeEmpty) {
            record.IsMatched = MatchParamInfo::kNotPresent;
            return false;
        }
    }

    // From here on every outcome is written back, so the caller's record is the working record.
    m_record = &record;
    // The name is optional: if it cannot be read, the record keeps the name it had and matching
    // goes on.
    try {
        char name[kShortNameBytes] = {};
        parameter->GetShortName(name);
        m_record->name = name;
    } catch (...) {
    }

    bool matched = false;
    switch (m_codedType.lengthKind) {
    case CodedLengthKind::StandardLength:
        matched = MatchFixedLength(true);
        break;
    case CodedLengthKind::ParamLength: {
        std::uint64_t bits = 0;
        // The key's length replaces the parameter's own bit length. Without a usable key the value
        // does not match. The bit mask is not applied in this case.
        if (LengthFromKey(bits)) {
            m_bitLength = bits;
            matched = MatchFixedLength(false);
        }
        break;
    }
    case CodedLengthKind::LeadingLength:
        matched = MatchLeadingLength();
        break;
    case CodedLengthKind::MinMaxLength:
        matched = MatchVariableLength();
        break;
    case CodedLengthKind::Other:
        break;
    }
    return Finish(matched);
}

// Ends each match that got as far as choosing a length kind. On failure IsMatched stays as the
// matching step left it, for example not present when the bits ran past the PDU. The constant is
// tested after the record is marked valid, since CheckPhysConstant skips other records; a
// differing constant therefore gives a true answer with IsMatched 0.
bool CMatchCell_OBJ::Finish(bool success)
{
    if (success)
        m_record->IsMatched = MatchParamInfo::kValid;
    CheckPhysConstant(*m_record, m_parameter);
    return success;
}

// Integers take 1 to 32 bits, floats exactly 32 or 64, and texts and byte fields whole units, so
// 12 bits of ASCII are refused with an error text. A length of 0 passes for texts and byte fields,
// and the type Other accepts every length.
bool CMatchCell_OBJ::LengthFitsType()
{
    const std::uint64_t n = m_bitLength;
    bool fits = true;
    switch (m_codedType.baseType) {
    case CodedBaseType::Int32:
    case CodedBaseType::UInt32:
        fits = n >= 1 && n <= 32;
        break;
    case CodedBaseType::Float32:
        fits = n == 32;
        break;
    case CodedBaseType::Float64:
        fits = n == 64;
        break;
    case CodedBaseType::AsciiString:
    case CodedBaseType::Utf8String:
    case CodedBaseType::ByteField:
        fits = n % 8 == 0;
        break;
    case CodedBaseType::Unicode2String:
        fits = n % 16 == 0;
        break;
    case CodedBaseType::Other:
        break;
    }
    if (!fits)
        m_record->SetErrorText(kErrLengthMismatchesType);
    return fits;
}

bool CMatchCell_OBJ::MatchFixedLength(bool withMask)
{
    // Set before the tests and before masking, so a record whose length does not fit its type
    // still tells how many bits it occupies, which FollowPreviousValue uses to place the next
    // value.
    m_record->matchLen = FixedMatchLength(m_bitLength);
    if (!LengthFitsType())
        return false;
    const std::string& pdu = m_record->PduText.str();
    const std::uint64_t start = static_cast<std::uint64_t>(m_bytePos) * 8 + static_cast<std::uint64_t>(m_bitPos);
    // Comes before the cut because CutValueBits multiplies the length into a number of characters
    // to read; a value that runs past the PDU is not present rather than failed.
    if (start + m_bitLength > static_cast<std::uint64_t>(pdu.size()) * 4) {
        m_record->IsMatched = MatchParamInfo::kNotPresent;
        return false;
    }
    std::string bits;
    if (!CutValueBits(pdu, m_bytePos, m_bitPos, m_bitLength, m_codedType.highLow, m_codedType.baseType, bits)) {
        m_record->IsMatched = MatchParamInfo::kNotPresent;
        return false;
    }

    const std::string maskText = withMask ? m_codedType.bitMask : "";
    // The mask must cover the value exactly, otherwise it is ignored. For 10 bits the digit count
    // 10 / 4 = 2 lets FF through, but its 8 bits then differ from the value's 10.
    if (!maskText.empty() && maskText.size() == m_bitLength / 4) {
        const std::string mask = HexToBits(maskText);
        if (mask.size() == bits.size()) {
            // With mask F0 the bits 10110110 condense to 1011 and the length drops to 4; without
            // condensing they become 10110000 and keep their 8 bits. matchLen holds the full width
            // either way.
            if (m_codedType.condensed) {
                std::string kept;
                for (std::size_t i = 0; i < mask.size(); ++i)
                    if (mask[i] == '1')
                        kept.push_back(bits[i]);
                bits.swap(kept);
                m_bitLength = bits.size();
            } else {
                for (std::size_t i = 0; i < mask.size(); ++i)
                    if (mask[i] != '1')
                        bits[i] = '0';
            }
        }
    }
    return Decode(std::move(bits));
}

bool CMatchCell_OBJ::MatchLeadingLength()
{
    // The length field, leadingBits wide, counts the bytes of the value that follows it.
    const std::int64_t fieldBits = m_codedType.leadingBits;
    // At most 64 bits, so the count built below fits its 64-bit variable.
    if (fieldBits < 1 || fieldBits > 64)
        return false;
    const std::string& pdu = m_record->PduText.str();
    const std::uint64_t pduBits = static_cast<std::uint64_t>(pdu.size()) * 4;
    const std::uint64_t start = static_cast<std::uint64_t>(m_bytePos) * 8 + static_cast<std::uint64_t>(m_bitPos);
    if (start + static_cast<std::uint64_t>(fieldBits) > pduBits) {
        m_record->IsMatched = MatchParamInfo::kNotPresent;
        return false;
    }
    // The value starts at the first whole byte after the length field: a 12-bit field at bit 0
    // takes 2 bytes.
    const std::uint64_t fieldBytes = (static_cast<std::uint64_t>(m_bitPos) + fieldBits + 7) / 8;
    std::string bits;
    // The type Other makes a low-byte-first length field reverse as one number, even when the
    // value itself is UCS-2 and would be swapped unit by unit.
    if (!CutValueBits(pdu, m_bytePos, m_bitPos, static_cast<std::uint64_t>(fieldBits), m_codedType.highLow,
                      CodedBaseType::Other, bits)) {
        m_record->IsMatched = MatchParamInfo::kNotPresent;
        return false;
    }
    std::uint64_t count = 0;
    for (char b : bits)
        count = (count << 1) | (b == '1' ? 1u : 0u);

    const std::uint64_t valueByte = static_cast<std::uint64_t>(m_bytePos) + fieldBytes;
    // The first comparison bounds count, so count * 8 in the second cannot overflow. Both failures
    // mean that the announced value is longer than the PDU.
    if (count > pduBits / 8 || valueByte * 8 + count * 8 > pduBits) {
        m_record->matchLen = count > pduBits ? INT32_MAX : ClampToInt32(fieldBits + count * 8);
        m_record->IsMatched = MatchParamInfo::kNotPresent;
        return false;
    }
    m_bitLength = count * 8;
    // Measured from the start of the length field, including unused bits before the value. For
    // 03414243 at byte 0 with an 8-bit field, count is 3 and the value starts at byte 1, so
    // matchLen is 8 + 24 - 0 = 32.
    m_record->matchLen = ClampToInt32(valueByte * 8 + m_bitLength - start);
    if (!LengthFitsType())
        return false;
    std::string hex = CutPiece(2 * valueByte, 2 * count, pdu);
    if (!m_codedType.highLow)
        hex = ReverseByteOrder(hex, m_codedType.baseType);
    // The value begins on a byte boundary, so the length field's bit position must not reach the
    // computation method.
    m_bitPos = 0;
    return Decode(HexToBits(hex));
}

// The length key must already be filed in the value table of the same Key, so it has to be matched
// before the value that uses it. Its Phy is read as a decimal number of bytes: 4 gives 32 bits.
// bits is left alone on failure.
bool CMatchCell_OBJ::LengthFromKey(std::uint64_t& bits)
{
    if (!m_mediator)
        return false;
    const ParamValueTable* table = m_mediator->FindValueTable(m_record->Key);
    if (!table)
        return false;
    const MatchParamInfo* key = table->GetRecordByLookupText(m_codedType.lengthKeyRef);
    if (!key)
        return false;
    std::int64_t bytes = 0;
    if (ParseDecimalInt64(key->Phy, bytes) != NumberTextResult::kOk || bytes < 0 || bytes > INT32_MAX)
        return false;
    bits = static_cast<std::uint64_t>(bytes) * 8;
    return true;
}

bool CMatchCell_OBJ::MatchVariableLength()
{
    // An unreadable maximum means practically no limit, whereas an unreadable minimum stays -1 and
    // is refused by the test below.
    std::int64_t maximum = INT32_MAX;
    std::int64_t minimum = -1;
    try {
        maximum = m_parameter->GetMaxLength();
    } catch (...) {
    }
    try {
        minimum = m_parameter->GetMinLength();
    } catch (...) {
    }
    if (maximum < minimum || maximum <= 0 || minimum < 0) {
        m_record->SetErrorText(kErrBadMinMaxLength);
        m_record->IsMatched = MatchParamInfo::kNotPresent;
        return false;
    }
    const std::string& pdu = m_record->PduText.str();
    const std::uint64_t byte = static_cast<std::uint64_t>(m_bytePos);
    // Compares whole bytes; passing it also guarantees that the value's start is not beyond the
    // text.
    if (pdu.size() / 2 < byte + static_cast<std::uint64_t>(minimum)) {
        m_record->matchLen = ClampToInt32(static_cast<std::uint64_t>(minimum) * 8);
        m_record->SetErrorText(kErrPduBelowMinLength);
        m_record->IsMatched = MatchParamInfo::kNotPresent;
        return false;
    }

    const bool wide = m_codedType.baseType == CodedBaseType::Unicode2String;
    const std::size_t unit = wide ? 4 : 2;
    const char* terminator = nullptr;
    if (m_codedType.termination == CodedTermination::Zero)
        terminator = wide ? "0000" : "00";
    else if (m_codedType.termination == CodedTermination::HexFF)
        terminator = wide ? "FFFF" : "FF";
    const std::size_t from = 2 * static_cast<std::size_t>(byte);
    const std::size_t left = pdu.size() - from;  // from <= pdu.size() by the minimum test
    std::size_t collected = 0;
    bool terminated = false;
    // Advances by whole units and stops at the maximum, at the end of the PDU or at a terminator.
    // Terminators below the minimum are data: with minimum 2 and terminator 00, the text
    // 4100420043 yields 410042, since the first 00 is only the second byte.
    while (static_cast<std::int64_t>(collected / 2) < maximum && left - collected >= unit) {
        if (terminator && static_cast<std::int64_t>(collected / 2) >= minimum &&
            pdu.compare(from + collected, unit, terminator) == 0) {
            terminated = true;
            break;
        }
        collected += unit;
    }
    // The terminator counts towards the length but not the value, so the next value starts behind
    // it: 410042 and its 00 make 8 characters, 32 bits. If the maximum ends the loop, no
    // terminator is looked for.
    m_bitLength = static_cast<std::uint64_t>(collected + (terminated ? unit : 0)) * 4;
    std::string hex = pdu.substr(from, collected);
    if (!m_codedType.highLow)
        hex = ReverseByteOrder(hex, m_codedType.baseType);
    m_record->matchLen = ClampToInt32(m_bitLength);
    return Decode(HexToBits(hex));
}

// An empty coded text stands for failure except for ASCII, where an empty value is legitimate.
// Some types then add an error text, while signed integers and plain unsigned ones fail without
// one. The constraint is tested on the coded text, before the computation method turns it into the
// physical value.
bool CMatchCell_OBJ::Decode(const std::string& bits)
{
    m_codedText.clear();
    const char* failure = nullptr;
    bool alwaysSucceeds = false;
    switch (m_codedType.baseType) {
    case CodedBaseType::Int32:
        if (!bits.empty())
            m_codedText = BitsToSignedDecimal(bits);
        break;
    case CodedBaseType::UInt32:
        switch (m_codedType.encoding) {
        case CodedEncoding::None:
            m_codedText = BitsToUnsignedDecimal(bits);
            break;
        case CodedEncoding::BcdPacked:
            // Packed digits take 4 bits each and unpacked ones 8, so 42 is 01000010 packed but
            // needs two bytes unpacked.
            m_codedText = BcdBitsToDigits(bits, 4);
            failure = kErrBcdPCoding;
            break;
        case CodedEncoding::BcdUnpacked:
            m_codedText = BcdBitsToDigits(bits, 8);
            failure = kErrBcdUpCoding;
            break;
        case CodedEncoding::Other:
            break;
        }
        break;
    case CodedBaseType::Float32:
    case CodedBaseType::Float64:
        m_codedText = BitsToFloatText(bits);
        failure = kErrIeee754Coding;
        break;
    case CodedBaseType::AsciiString:
        m_codedText = BitsToText(bits);
        alwaysSucceeds = true;
        break;
    case CodedBaseType::Utf8String:
        m_codedText = Utf8BitsToText(bits);
        failure = kErrUtf8StringType;
        break;
    case CodedBaseType::Unicode2String:
        m_codedText = Ucs2BitsToText(bits);
        failure = kErrAsciiStringType;
        break;
    case CodedBaseType::ByteField:
        m_codedText = BitsToByteField(bits, m_codedType.encoding == CodedEncoding::BcdPacked     ? ByteFieldEncoding::kBcdP
                                            : m_codedType.encoding == CodedEncoding::BcdUnpacked ? ByteFieldEncoding::kBcdUp
                                                                                                 : ByteFieldEncoding::kNone);
        failure = kErrByteFieldType;
        break;
    case CodedBaseType::Other:
        break;
    }
    if (m_codedText.empty() && !alwaysSucceeds) {
        if (failure)
            m_record->SetErrorText(failure);
        return false;
    }
    if (ConstraintViolated())
        return false;
    return ApplyCompuMethod();
}

// Tests the coded value against the overall interval first and then against the scales. Whatever
// cannot be tested counts as no violation: no constraint, a text that is not a number, or an
// exception on the way.
bool CMatchCell_OBJ::ConstraintViolated()
{
    try {
        // The engine tells cheaply whether there is a constraint at all.
        OdxParameterElement* element = m_parameter->GetEngineElement();
        if (element && !element->GetInternalConstraint())
            return false;
        asam::IMCDConstraint* constraint = m_parameter->GetInternalConstraint();
        if (!constraint)
            return false;
        std::int64_t value = 0;
        try {
            value = TextToInt64(m_codedText);
        } catch (const CConversionError&) {
            return false;
        }
        if (!IsValueInInterval(constraint->GetInterval(), value)) {
            m_record->SetErrorText(kErrInternalOutOfLimits);
            return true;
        }
        asam::IMCDScaleConstraints* scales = constraint->GetScaleConstraints();
        if (!scales)
            return false;
        const std::uint32_t count = scales->GetCount();
        // The first scale that contains the value decides, so the order of the scales matters.
        // With a valid scale 0 to 9 and an invalid one 10 to 20, 5 passes, 15 fails with the
        // scale's text, and 30 passes because no scale holds it.
        for (std::uint32_t i = 1; i <= count; ++i) {
            asam::IMCDScaleConstraint* scale = scales->GetItemByIndex(i);
            if (!scale || !IsValueInInterval(scale->GetInterval(), value))
                continue;
            if (scale->GetValidity() == kValidScale)
                return false;
            char text[kValidityTextBytes] = {};
            scale->GetValidityText(text);
            text[kValidityTextBytes - 1] = '\0';
            m_record->SetErrorText(text);
            return true;
        }
        return false;
    } catch (...) {
        return false;
    }
}

bool CMatchCell_OBJ::ApplyCompuMethod()
{
    if (!m_record)
        return false;
    m_baseDataType = m_codedType.baseDataType;
    // The length is the one left after condensing or after counting a terminator, which may differ
    // from the parameter's own.
    const CompuSubject subject{m_parameter, m_dataObject, m_codedText, m_baseDataType,
                               static_cast<std::uint32_t>(m_bitLength), static_cast<std::uint32_t>(m_bitPos)};
    // The leading colons choose the free function; without them the name would find this method.
    if (!::ApplyCompuMethod(subject, *m_record))
        return false;
    m_physicalText = m_record->Phy;
    return true;
}
