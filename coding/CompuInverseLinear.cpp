// LINEAR, SCALE-LINEAR, RAT-FUNC and SCALE-RAT-FUNC, physical to internal: the rational function
// of a scale (numerator of degree 2 at most, denominator of degree 1 at most) solved for the
// internal value, which must lie within the scale's limits.
#include <cmath>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "coding/Codecs.h"
#include "coding/Compu.h"
#include "coding/CompuInverse.h"
#include "coding/ConvertCellObj.h"
#include "system/XmlPathReader.h"

namespace {

// A coefficient missing from the list counts as 0, so SolveForInternal can read three places from
// lists of any length.
double Coefficient(const std::vector<std::string>& texts, std::size_t index)
{
    return index < texts.size() ? TextToDouble(texts[index]) : 0.0;
}

}  // namespace

// The position in the returned list is the power of the internal value that the coefficient
// belongs to. With no V the list is the constant 1.
std::vector<std::string> ReadCoefficientTexts(const TiXmlElement* element)
{
    std::vector<std::string> texts;
    const TiXmlElement* v = GetXmlPathElement(element, "V");
    if (!v)
        return {"1"};
    for (; v; v = v->NextSiblingElement())
        texts.push_back(GetXmlPathText(v, ""));
    return texts;
}

// The test is on text, so a higher coefficient passes only when written exactly "0"; "0.0" makes
// the whole scale unsupported.
bool RationalCoefficients::HasSupportedDegrees() const
{
    for (std::size_t i = 3; i < numerator.size(); ++i)
        if (numerator[i] != "0")
            return false;
    for (std::size_t i = 2; i < denominator.size(); ++i)
        if (denominator[i] != "0")
            return false;
    return true;
}

// Rewrites x = N(r) / D(r) as N(r) - x * D(r) = 0 and solves for r. With numerator 10, 2,
// denominator 1 and x = 30, a[0] is -20 and a[1] is 2, so r1 = 10. The result is the number of
// candidates set.
int RationalCoefficients::SolveForInternal(double x, double& r1, double& r2) const
{
    double a[3];
    for (std::size_t i = 0; i < 3; ++i)
        a[i] = Coefficient(numerator, i) - x * Coefficient(denominator, i);
    if (a[2] != 0) {
        const double d = a[1] * a[1] - 4 * a[2] * a[0];
        // Numerator 0, 0, 1 with x = 9 gives d = 36, r1 = 3 and r2 = -3. The order matters,
        // because the caller takes r1 first when both lie within the limits.
        if (d > 0) {
            r1 = (std::sqrt(d) - a[1]) / (2 * a[2]);
            r2 = (-a[1] - std::sqrt(d)) / (2 * a[2]);
        } else if (d < 0) {
            r1 = -a[1] / (2 * a[2]);
            r2 = std::sqrt(-d) / (2 * a[2]);
        } else {
            r1 = r2 = -a[1] / (2 * a[2]);
        }
        return 2;
    }
    if (a[1] != 0) {
        r1 = -a[0] / a[1];
        return 1;
    }
    // The internal value has dropped out of the equation, so every r gives the same physical value
    // and none can be computed.
    return 0;
}

// An empty result means that this scale gives no internal value; InvertScale relies on that.
std::string CConvertCell_OBJ::InvertRationalCoeffs(const TiXmlElement* scale)
{
    const TiXmlElement* coeffs = GetXmlPathElement(scale, "COMPU-RATIONAL-COEFFS");
    if (!coeffs)
        return std::string();
    RationalCoefficients rational;
    rational.numerator = ReadCoefficientTexts(GetXmlPathElement(coeffs, "COMPU-NUMERATOR"));
    rational.denominator = ReadCoefficientTexts(GetXmlPathElement(coeffs, "COMPU-DENOMINATOR"));
    if (!rational.HasSupportedDegrees())
        return std::string();

    std::string physical = m_record.Phy;
    // The number parsing below works on decimal text, so "1F" first becomes "31".
    if (m_displayRadix == "HEX")
        physical = std::to_string(HexToUInt64(physical));
    const double x = TextToDouble(physical);

    // An integer coded value is the rounded candidate, so the limits judge the value written.
    const bool integer = IntegerCodedType();
    auto candidate = [integer](double r) {
        // The bound stays below 2^63 (about 9.22e18), which keeps the cast to long long defined.
        // Halves round away from zero: 2.5 becomes "3".
        if (integer && std::isfinite(r) && std::fabs(r) < 9.0e18)
            return std::to_string(static_cast<long long>(std::round(r)));
        return FormatSeventeenDigits(r);
    };
    double r1 = 0, r2 = 0;
    const int count = rational.SolveForInternal(x, r1, r2);
    if (count == 0) {
        // For a constant function the scale has to name its internal value itself; it is taken
        // without a limit test, but only as signed digits.
        const std::string inverse = GetXmlPathText(scale, "COMPU-INVERSE-VALUE|V");
        return IsSignedDigitText(inverse) ? inverse : std::string();
    }
    const std::string first = candidate(r1);
    // A_FLOAT32 selects the comparison in doubles, whatever the coded type, so limits with a
    // fraction can be read too.
    if (IsValueInScaleLimits(scale, "A_FLOAT32", first, 0))
        return first;
    if (count == 2) {
        const std::string second = candidate(r2);
        if (IsValueInScaleLimits(scale, "A_FLOAT32", second, 0))
            return second;
    }
    return std::string();
}

// Code is written only after the formatting has succeeded, so a refused scale leaves it untouched
// for the next attempt.
bool CConvertCell_OBJ::InvertScale(const TiXmlElement* scale)
{
    std::string internal = InvertRationalCoeffs(scale);
    if (internal.empty() || !FormatInternalValue(internal))
        return false;
    m_record.Code = internal;
    return true;
}

bool CConvertCell_OBJ::InvertDefaultValue()
{
    const TiXmlElement* fallback = GetXmlPathElement(InternalToPhys(), "COMPU-DEFAULT-VALUE");
    if (!fallback)
        return false;
    m_record.Code = ReadCompuValueText(fallback, 1);
    return true;
}

// Only the first scale counts. An exception while inverting it ends in false without trying the
// default value.
bool CConvertCell_OBJ::InvertLinear()
{
    try {
        const TiXmlElement* scale = GetXmlPathElement(InternalToPhys(), "COMPU-SCALES|COMPU-SCALE");
        if (!scale)
            return false;
        return InvertScale(scale) || InvertDefaultValue();
    } catch (...) {
        return false;
    }
}

bool CConvertCell_OBJ::InvertScaleLinear()
{
    try {
        if (!InternalToPhys())
            return false;
        // Where scales overlap, the first one in document order that yields a value wins.
        for (const TiXmlElement* scale = GetXmlPathElement(InternalToPhys(), "COMPU-SCALES|COMPU-SCALE"); scale;
             scale = scale->NextSiblingElement())
            if (InvertScale(scale))
                return true;
        return InvertDefaultValue();
    } catch (...) {
        return false;
    }
}
