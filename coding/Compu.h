// Computation methods, internal to physical: the step that turns a decoded coded text into the
// physical text by the COMPU-METHOD of the parameter's data object, and the two limit tests that
// matching and the inverse methods share. Free functions without state; the data object element
// and the database parameter are borrowed and only read.
#ifndef MCD_CODING_COMPU_H
#define MCD_CODING_COMPU_H

#include <cstdint>
#include <string>

#include <tinyxml.h>

#include "coding/MatchParamInfo.h"

namespace asam {
class IMCDDbParameter;
class IMCDInterval;
}  // namespace asam

// The CATEGORY of a COMPU-METHOD; kNone for no method, no CATEGORY or an unknown text.
enum class CompuCategory {
    kNone,
    kIdentical,
    kLinear,
    kScaleLinear,
    kTextTable,
    kCompuCode,
    kTabIntp,
    kRatFunc,
    kScaleRatFunc,
};

// The category of a CATEGORY text, compared exactly.
CompuCategory CompuCategoryOf(const std::string& text);

// What the value cell hands to the computation.
struct CompuSubject {
    asam::IMCDDbParameter* parameter;   // the parameter being decoded (its radix, decimal places,
                                        // data type and text-table elements are read)
    const TiXmlElement* dataObject;     // the parameter's data object element, may be null
    const std::string& codedText;       // the decoded internal value
    const std::string& codedBaseType;   // BASE-DATA-TYPE of DIAG-CODED-TYPE
    std::uint32_t bitLength;            // the value's length in bits
    std::uint32_t bitPosition;          // its first bit within the start byte, 0 to 7
};

// Runs the computation of the data object's category. Success: Code = the coded text, Phy = the
// physical text, true. Failure: Err = the category's failure text (COMPUCODE leaves Err as it
// is), Code and Phy untouched, false. Never throws.
bool ApplyCompuMethod(const CompuSubject& subject, MatchParamInfo& working);

// The failure texts of the categories (code page 936).
extern const char kErrCompuIdentical[];
extern const char kErrCompuLinear[];
extern const char kErrCompuScaleLinear[];
extern const char kErrCompuTextTable[];
extern const char kErrCompuTabIntp[];
extern const char kErrCompuRatFunc[];
extern const char kErrCompuScaleRatFunc[];

// which 0: the text of the element's child V; 1: the V of its child COMPU-INVERSE-VALUE;
// anything else, or a missing element: "".
std::string ReadCompuValueText(const TiXmlElement* element, int which);

// Whether value lies in the interval: an empty limit bounds nothing, a limit value is included
// only with the interval type 0x6D02. A limit text that is not an integer throws CConversionError.
bool IsValueInInterval(asam::IMCDInterval* interval, std::int64_t value);

enum : int {
    kScaleLimitsRange = 0,  // the value lies within the limits
    kScaleLimitsEqual = 1,  // the value equals every limit given
};

// Tests value (read by baseType: A_INT32/A_UINT32 as 64-bit integers, A_FLOAT32/A_FLOAT64 as
// doubles with a tolerance of 1e-12 in range mode) against the LOWER-LIMIT and UPPER-LIMIT of
// the COMPU-SCALE; no limits at all holds for any type, another type never holds. Only the
// INTERVAL-TYPE "OPEN" excludes a limit value. Number texts that do not parse throw
// CConversionError.
bool IsValueInScaleLimits(const TiXmlElement* scale, const std::string& baseType, const std::string& value,
                          int mode);

#endif
