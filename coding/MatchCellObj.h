// The value cell: matches a parameter that carries its own data object. It reads the data
// object's DIAG-CODED-TYPE, finds the value in the PDU by its length kind, decodes it by base
// data type and encoding, checks the internal constraint and hands the coded text to the
// computation method. One cell serves one match; the parameter and the mediator are borrowed.
#ifndef MCD_CODING_MATCHCELLOBJ_H
#define MCD_CODING_MATCHCELLOBJ_H

#include <cstdint>
#include <string>

#include <tinyxml.h>

#include "coding/CodedType.h"
#include "coding/MatchCell.h"

// The fixed failure texts of the value cell (code page 936).
extern const char kErrLengthMismatchesType[];   // the bit length does not fit the base data type
extern const char kErrBadMinMaxLength[];        // the maximum or minimum length is wrong
extern const char kErrPduBelowMinLength[];      // the PDU is shorter than the minimum length
extern const char kErrInternalOutOfLimits[];    // the coded value violates the internal constraint

class CMatchCell_OBJ : public IMatchCell {
public:
    // True when the value was found, decoded, passed the constraint and the computation; the
    // caller's record then holds IsMatched 1, matchLen, Code and Phy. False otherwise, with
    // IsMatched 2 when the value is not present and a failure text in Err for most failures.
    bool Match(std::int32_t bytePos, std::int32_t bitPos, CMCDDbParameter* parameter,
               MatchParamInfo& record) override;

    // The coded text through the data object's computation method into Phy and Code of the
    // working record; on failure the method's text in Err. False outside a match.
    bool ApplyCompuMethod();

private:
    bool MatchFixedLength(bool withMask);
    bool MatchLeadingLength();
    bool MatchVariableLength();
    bool LengthFitsType();
    bool LengthFromKey(std::uint64_t& bits);
    bool Decode(const std::string& bits);
    bool ConstraintViolated();
    bool Finish(bool success);

    MatchParamInfo* m_record = nullptr;  // the caller's record, once the value is looked for
    CMCDDbParameter* m_parameter = nullptr;
    std::int32_t m_bytePos = 0;
    std::int32_t m_bitPos = 0;
    std::uint64_t m_bitLength = 0;
    CodedType m_codedType;
    std::string m_baseDataType;
    std::string m_codedText;
    std::string m_physicalText;
    const TiXmlElement* m_dataObject = nullptr;
};

#endif
