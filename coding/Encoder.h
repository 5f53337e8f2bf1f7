// The coded-value encoder: the coded text of one parameter's value record becomes the
// hexadecimal piece that the PDU assembly places. It follows the parameter's DIAG-CODED-TYPE
// (base type and encoding give the bits; the length kind adds a bit mask, a termination or a
// leading length field; bit position and byte order place the bits in whole bytes). One
// encoder per leaf and call; the database parameter is borrowed.
#ifndef MCD_CODING_ENCODER_H
#define MCD_CODING_ENCODER_H

#include <cstdint>
#include <string>

#include "coding/MatchParamInfo.h"

class CMCDDbParameter;
class TiXmlElement;

// Code page 936 failure texts of the encoder.
namespace encoder {
extern const char* const kNoBits;     // PHY->INTERNAL获取数据失败;
extern const char* const kBadLength;  // PHY->INTERNAL获取数据的长度错误;
}  // namespace encoder

// The ODX element of the parameter's data object, or null (also when the engine fails).
const TiXmlElement* DataObjectElementOf(CMCDDbParameter* parameter);

class CCodedValueEncoder {
public:
    CCodedValueEncoder();
    ~CCodedValueEncoder();

    // The piece, or the empty text when `Code` is empty or the value cannot be formed
    // (`Failed` then tells which). A `Code` that is not a number for a number type raises the
    // number reader's conversion error.
    std::string Encode(CMCDDbParameter* parameter, MatchParamInfo record);

    // Encode that never raises: false, with the reason in `error`, when the value cannot be
    // formed; an empty `Code` is true with the empty piece (nothing to place).
    bool TryEncode(CMCDDbParameter* parameter, const MatchParamInfo& record, std::string& piece,
                   std::string& error);

    // Whether the last Encode failed to form a value, and the text it recorded.
    bool Failed() const { return m_failed; }
    const std::string& ErrorText() const { return m_record.Err; }

    // Steps, exposed for the tests of each.
    void ReadDiagCodedType();
    bool EncodeLengthInfoType();
    bool EncodeLeadingLengthInfoType();
    bool EncodeMinMaxLengthType();
    bool EncodeStandardLengthType();
    bool CodedTextToBits(std::string& bits);
    void ShiftToBitPosition(std::string& bits);
    void SwapByteOrder(std::string& hex);
    void AppendTermination(std::string& hex);
    void ApplyBitMask(std::string& bits);

private:
    std::string EncodeWithoutElement();
    bool BitsOf(std::int64_t width, std::string& bits);
    bool PositionFits();
    bool PlaceBits(std::string bits);

    CMCDDbParameter* m_parameter = nullptr;
    MatchParamInfo m_record;
    const TiXmlElement* m_codedType = nullptr;
    std::int32_t m_bitLength = 0;
    std::string m_lengthKind;
    std::string m_encoding;
    bool m_highLow = true;
    std::string m_codedBaseType;
    bool m_condensed = false;
    std::string m_bitMask;
    std::string m_termination;
    std::string m_result;
    bool m_failed = false;
};

#endif
