// The conversion cell of every parameter with a data object other than a trouble code: it reads
// the parameter's DIAG-CODED-TYPE and PHYSICAL-TYPE, settles the value's length by the length
// kind and runs the inverse of the computation method (physical to internal). The computations
// live one per file (CompuInverse*.cpp); this file's class holds what they share.
#ifndef MCD_CODING_CONVERTCELLOBJ_H
#define MCD_CODING_CONVERTCELLOBJ_H

#include <cstdint>
#include <string>

#include "coding/Convert.h"

class TiXmlElement;

namespace convert {
// Code page 936: 获取数据的位长度错误(可能引用数据的物理值没设定);
extern const char* const kLengthKeyMissingText;
}  // namespace convert

class CConvertCell_OBJ : public IConvertCell {
public:
    // The caller's record receives the working record on success and on failure alike, with
    // `matchLen` the settled bit length and `Err` the reason of a failure.
    bool Convert(CMCDDbParameter* parameter, MatchParamInfo& record, bool check) override;

    // Fills the coding fields from the parameter and its data object element.
    void ReadDiagCodedType();
    // PARAM-LENGTH-INFO-TYPE: the bit length is 8 × the coded value of the length key.
    bool ConvertWithLengthKey();

    // Inverse computation by the CATEGORY of COMPU-METHOD; on failure `Err` holds the
    // category's text. Never raises.
    bool ApplyCompuMethodInverse();

    // The computations; each writes `Code` on success and catches whatever is raised inside.
    bool InvertIdentical();
    bool InvertLinear();
    bool InvertScaleLinear();
    bool InvertTextTable();
    bool InvertTabIntp();

    // The internal value of one COMPU-SCALE's rational function for `Phy`, empty when it has
    // none inside the scale's limits.
    std::string InvertRationalCoeffs(const TiXmlElement* scale);
    // A computed internal value as the coded base type writes it: integers rounded to the
    // nearest (halves away from zero) and range-checked after rounding, floats with 17
    // significant digits. False for an empty text, a value out of range or another type.
    bool FormatInternalValue(std::string& text);
    // An unsigned physical value read by the parameter's display radix into the decimal `Code`.
    bool ConvertUnsignedByRadix();
    // False, with the scale constraint's validity text in `Err`, when the value falls into a
    // scale constraint that is not valid.
    bool CheckInternalConstraint(std::int64_t value);

    std::int32_t BitLength() const { return m_bitLength; }
    const MatchParamInfo& WorkingRecord() const { return m_record; }

private:
    const TiXmlElement* InternalToPhys() const;
    bool IntegerCodedType() const;
    // The internal value of one scale into `Code`, when the scale gives one.
    bool InvertScale(const TiXmlElement* scale);
    // The inverse value of COMPU-DEFAULT-VALUE into `Code`, when there is a default.
    bool InvertDefaultValue();

    const TiXmlElement* m_element = nullptr;  // the data object, owned by the engine
    const TiXmlElement* m_codedType = nullptr;
    std::int32_t m_bitLength = 0;
    std::int32_t m_maxBits = 0;
    std::int32_t m_minBits = 0;
    bool m_check = false;
    std::string m_lengthKind;
    std::string m_codedBaseType;
    std::string m_encoding;
    std::string m_bitMask;
    bool m_condensed = false;
    std::string m_physicalBaseType;
    std::string m_displayRadix;
    bool m_hasPhysicalType = false;
};

#endif
