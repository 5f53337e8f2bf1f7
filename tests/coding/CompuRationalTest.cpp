// The polynomials of the rational coefficients: 64-bit integer or double evaluation, and the
// text they give.
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "CompuTestSupport.h"
#include "coding/CompuMethods.h"

using namespace computest;

namespace {

// Calls EvaluatePolynomial on a subject with no parameter and no data object, so the result rests
// on the coded text, its type and the coefficient element alone. The helper parses that element
// and hands over its root; an empty snippet passes null instead, and the numerator flag then
// decides the fallback. The locale test also goes through Compute, which takes the same numbers
// along the path of a LINEAR method.
std::string Polynomial(const std::string& codedType, const std::string& coded, const std::string& xml,
                       bool numerator = true)
{
    const CompuSubject subject{nullptr, nullptr, coded, codedType, 32, 0};
    if (xml.empty())
        return EvaluatePolynomial(subject, nullptr, numerator);
    const DataObject element(xml);
    return EvaluatePolynomial(subject, element.Root(), numerator);
}

TEST(CompuRationalTest, PolynomialsEvaluateInIntegersOrDoubles)
{
    // The first coefficient is the constant and the next ones go with rising powers: -2 with four
    // ones gives 1 - 2 + 4 - 8 = -5. The wrapping row adds -2 to -9223372036854775807, which
    // passes the low end of 64 bits and comes out at the top.
    const struct {
        const char* codedType;
        const char* coded;
        const char* element;
        const char* text;
    } cases[] = {
        {"A_UINT32", "3000000000", "<N><V>1</V><V>2</V></N>", "6000000001"},
        {"A_UINT32", "3", "<N><V>0.5</V><V>2</V></N>", "6.5"},  // a decimal coefficient: doubles
        {"A_INT32", "-2", "<N><V>1</V><V>1</V><V>1</V><V>1</V></N>", "-5"},
        {"A_INT32", "2", "<N><V>-9223372036854775807</V><V>-1</V></N>", "9223372036854775807"},  // wraps
        {"A_FLOAT64", "0.1", "<N><V>0</V><V>3</V></N>", "0.30000000000000004"},
        {"A_FLOAT32", "2", "<N><V>1</V><OTHER>1</OTHER></N>", "3"},  // every sibling is a coefficient
        {"A_FLOAT64", "1e300", "<N><V>0</V><V>0</V><V>1</V></N>", "inf"},
        {"A_ASCIISTRING", "7", "<N><V>1</V></N>", "0"},
        {"A_UINT32", "7", "<N/>", "0"},
        {"A_UINT32", "7", "<N><VT>1</VT></N>", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Polynomial(c.codedType, c.coded, c.element), c.text) << c.codedType << " " << c.element;
}

TEST(CompuRationalTest, AMissingNumeratorIsZeroAndAMissingDenominatorOne)
{
    EXPECT_EQ(Polynomial("A_UINT32", "5", "", true), "0");
    EXPECT_EQ(Polynomial("A_UINT32", "5", "", false), "1");
}

TEST(CompuRationalTest, NumbersAreReadAndWrittenInTheCLocale)
{
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // A null result means the locale was not changed, so skipping here leaves nothing to restore.
    if (!german)
        GTEST_SKIP() << "no German locale on this machine";
    // In a locale with a decimal comma, strtod would stop at the point and read 0.25 as 0, and
    // printf would write 0,75.
    const std::string text = Polynomial("A_FLOAT64", "0.5", "<N><V>0.25</V><V>1</V></N>");
    Parameter p;
    p.engine.dataType = 4;
    p.engine.decimalPlaces = 2;
    const Outcome out = Compute(DataObject(WithMethod("LINEAR", Scales(Scale("0", "1.5", "<V>0.25</V><V>1</V>")))),
                                &p.parameter, "0.5", "A_FLOAT64", 64);
    // The locale belongs to the whole process, so it is put back before the checks and before
    // later tests run.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(text, "0.75");
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.record.Phy, "0.75");
}

}  // namespace
