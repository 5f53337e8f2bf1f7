// The rational coefficients of a COMPU-SCALE: numerator and denominator polynomials of the coded
// value, their quotient formatted by the parameter's data type.
#include <charconv>
#include <cmath>

#include "coding/Codecs.h"
#include "coding/CompuCodes.h"
#include "coding/CompuMethods.h"
#include "system/XmlPathReader.h"
#include "interface/IMCDDbParameter.h"

namespace {

bool IsIntegerType(const std::string& type) { return type == "A_INT32" || type == "A_UINT32"; }
bool IsFloatType(const std::string& type) { return type == "A_FLOAT32" || type == "A_FLOAT64"; }

// "%.17g" in the C locale.
std::string SignificantDigits17(double value)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
    return std::string(text, written.ptr);
}

// The decimal text of a signed 64-bit sum.
std::string SignedDecimal(std::int64_t value)
{
    char text[24];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

}  // namespace

std::string EvaluatePolynomial(const CompuSubject& subject, const TiXmlElement* element, bool numerator)
{
    if (!element)
        return numerator ? "0" : "1";
    // Coefficient i, the factor of the i-th power: the first V, then every following sibling.
    const TiXmlElement* first = GetXmlPathElement(element, "V");
    if (!first)
        return "0";
    bool decimal = false;
    for (const TiXmlElement* c = first; c && !decimal; c = c->NextSiblingElement())
        decimal = CompuText(c).find('.') != std::string::npos;

    const std::string& type = subject.codedBaseType;
    if (IsIntegerType(type) && !decimal) {
        // Two's-complement arithmetic: unsigned 64-bit products and sums wrap as the machine does.
        const std::uint64_t x = static_cast<std::uint64_t>(TextToInt64(subject.codedText));
        std::uint64_t sum = 0, power = 1;
        for (const TiXmlElement* c = first; c; c = c->NextSiblingElement()) {
            sum += static_cast<std::uint64_t>(TextToInt64(CompuText(c))) * power;
            power *= x;
        }
        return SignedDecimal(static_cast<std::int64_t>(sum));
    }
    if (IsFloatType(type) || decimal) {
        const double x = TextToDouble(subject.codedText);
        double sum = 0.0, power = 1.0;
        for (const TiXmlElement* c = first; c; c = c->NextSiblingElement()) {
            sum += TextToDouble(CompuText(c)) * power;
            power *= x;
        }
        return SignificantDigits17(sum);
    }
    return "0";
}

std::string EvaluateRationalCoeffs(const CompuSubject& subject, const TiXmlElement* coeffs)
{
    if (!coeffs)
        return std::string();
    const double numerator = TextToDouble(EvaluatePolynomial(subject, GetXmlPathElement(coeffs, "COMPU-NUMERATOR"), true));
    const double denominator =
        TextToDouble(EvaluatePolynomial(subject, GetXmlPathElement(coeffs, "COMPU-DENOMINATOR"), false));
    const double quotient = numerator / denominator;
    // A zero denominator, or a quotient beyond the doubles, is no physical value.
    if (denominator == 0.0 || !std::isfinite(quotient))
        throw CConversionError("the rational computation has no finite value");
    const std::uint32_t dataType = CompuParameter(subject).GetDataType();
    if (dataType >= kCompuDataTypeFirstInteger && dataType <= kCompuDataTypeLastInteger)
        return FormatDecimalPlaces(quotient, 0);
    if (dataType == kCompuDataTypeFloat32 || dataType == kCompuDataTypeFloat64)
        return FormatDecimalPlaces(quotient, DecimalPlacesOrZero(subject));
    return std::string();
}
