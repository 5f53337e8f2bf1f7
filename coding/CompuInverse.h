// What the inverse computation methods (physical to internal) share besides the conversion
// cell: the failure texts per CATEGORY, the rational-function solver, the single value of a
// scale's limits and the hexadecimal fit test. Free functions without state.
#ifndef MCD_CODING_COMPUINVERSE_H
#define MCD_CODING_COMPUINVERSE_H

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

// Code page 936 failure texts of the inverse computations.
namespace compuinverse {
extern const char* const kIdenticalFailed;    // 数据由物理值->内部值解析错误;
extern const char* const kLinearFailed;       // 线性数据由物理值->内部值解析错误;
extern const char* const kScaleLinearFailed;  // 分段线性数据由物理值->内部值解析错误;
extern const char* const kTextTableFailed;    // TEXT-TABLE数据由物理值->内部值解析错误;
extern const char* const kTabIntpFailed;      // 离散型数据由物理值->内部值解析错误;
extern const char* const kRatFuncFailed;      // 有理数据由物理值->内部值解析错误;
extern const char* const kScaleRatFuncFailed; // 线性有理数据由物理值->内部值解析错误;
}  // namespace compuinverse

// Whole-text patterns of the physical values: "\d+", "(-)?\d+", "[0-9A-Fa-f]+" and the decimal
// number "(-)?\d+(\.\d+)?" (a literal dot). The empty text matches none of them.
bool IsDigitText(const std::string& text);
bool IsSignedDigitText(const std::string& text);
bool IsHexDigitText(const std::string& text);
bool IsDecimalText(const std::string& text);

// The text with its letters a-z in upper case; every other byte unchanged.
std::string ToUpperAscii(std::string text);

// A double as "%.*g" with precision 17 writes it, in the C locale.
std::string FormatSeventeenDigits(double value);

// The texts of the element's first `V` child and of every following sibling element, in order;
// a null element, or one without `V`, gives the single text "1".
std::vector<std::string> ReadCoefficientTexts(const TiXmlElement* element);

// The coefficients of one scale's rational function; entry i multiplies the i-th power.
struct RationalCoefficients {
    std::vector<std::string> numerator;
    std::vector<std::string> denominator;

    // Numerator of degree 2 at most, denominator of degree 1 at most (higher entries "0").
    bool HasSupportedDegrees() const;
    // The internal values r for which numerator(r) / denominator(r) = x: 0, 1 or 2 candidates.
    // Texts that are not numbers raise the number reader's conversion error.
    int SolveForInternal(double x, double& r1, double& r2) const;
};

// The one internal value that a scale's LOWER-LIMIT and UPPER-LIMIT allow, if there is one.
bool InternalValueFromLimits(const TiXmlElement* scale, std::string& value);

// Whether the hexadecimal text (digits 0-9, A-F in either case; nothing else) fits n bits.
bool HexTextFitsBits(const std::string& text, std::int32_t bits);

#endif
