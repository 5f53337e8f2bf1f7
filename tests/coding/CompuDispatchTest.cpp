// The choice of the computation by CATEGORY, what success and failure leave in the record, and
// the failure texts of the categories.
#include <string>

#include <gtest/gtest.h>

#include "CompuTestSupport.h"
#include "platform/CodePage.h"

using namespace computest;

namespace {

TEST(CompuDispatchTest, WithoutAKnownCategoryTheCodedTextPassesAndPhyStaysEmpty)
{
    // No method, no category, an empty one, wrong case and an unknown name all count as having no
    // computation, which is a success and not an error.
    const std::string objects[] = {
        "<DATA-OBJECT-PROP/>",
        "<DATA-OBJECT-PROP><COMPU-METHOD/></DATA-OBJECT-PROP>",
        "<DATA-OBJECT-PROP><COMPU-METHOD><CATEGORY></CATEGORY></COMPU-METHOD></DATA-OBJECT-PROP>",
        "<DATA-OBJECT-PROP><COMPU-METHOD><CATEGORY>identical</CATEGORY></COMPU-METHOD></DATA-OBJECT-PROP>",
        "<DATA-OBJECT-PROP><COMPU-METHOD><CATEGORY>LINEAR-FUNC</CATEGORY></COMPU-METHOD></DATA-OBJECT-PROP>",
    };
    Parameter p;
    for (const std::string& xml : objects) {
        const Outcome out = Compute(DataObject(xml), &p.parameter, "42", "A_UINT32");
        EXPECT_TRUE(out.ok) << xml;
        EXPECT_EQ(out.record.Code, "42") << xml;
        // The coded text replaces Code and Phy is emptied, but Err keeps what it held before:
        // success does not clear an earlier error.
        EXPECT_EQ(out.record.Phy, "") << xml;
        EXPECT_EQ(out.record.Err, "earlier") << xml;
    }
}

TEST(CompuDispatchTest, ANullDataObjectOrParameterIsNoMethod)
{
    const std::string coded = "7", type = "A_UINT32";
    MatchParamInfo record;
    // Both pointers are null, so neither may be followed before the test for a method. The result
    // is the same as for an object without one: true, with the coded text in Code.
    EXPECT_TRUE(ApplyCompuMethod(CompuSubject{nullptr, nullptr, coded, type, 8, 0}, record));
    EXPECT_EQ(record.Code, "7");
}

TEST(CompuDispatchTest, CompuCodeAlwaysFailsAndKeepsTheEarlierError)
{
    Parameter p;
    // The scale holds a usable constant, so the failure comes from the category itself. It has no
    // failure text of its own, which is why Err still reads "earlier".
    const Outcome out = Compute(DataObject(WithMethod("COMPUCODE", Scales(Scale("", "", "<V>1</V>")))), &p.parameter,
                                "1", "A_UINT32");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.record.Err, "earlier");
    EXPECT_EQ(out.record.Code, "untouched");
    EXPECT_EQ(out.record.Phy, "untouched");
}

// Each category with a data object on which it fails: the record gets the category's text and
// keeps its Code and Phy.
TEST(CompuDispatchTest, AFailedComputationWritesItsCategorysTextAndNothingElse)
{
    const struct {
        const char* category;
        const char* failure;
    } cases[] = {
        {"IDENTICAL", kErrCompuIdentical},    {"LINEAR", kErrCompuLinear},
        {"SCALE-LINEAR", kErrCompuScaleLinear}, {"TEXTTABLE", kErrCompuTextTable},
        {"TAB-INTP", kErrCompuTabIntp},       {"RAT-FUNC", kErrCompuRatFunc},
        {"SCALE-RAT-FUNC", kErrCompuScaleRatFunc},
    };
    Parameter p;  // data type 11: no text table
    for (const auto& c : cases) {
        // With nothing but a category the object has no scales and no physical type, so the
        // computations fail for want of input, not because of the coded value 1.
        const DataObject object(std::string("<DATA-OBJECT-PROP><COMPU-METHOD><CATEGORY>") + c.category +
                                "</CATEGORY></COMPU-METHOD></DATA-OBJECT-PROP>");
        const Outcome out = Compute(object, &p.parameter, "1", "A_UINT32");
        EXPECT_FALSE(out.ok) << c.category;
        EXPECT_EQ(out.record.Err, c.failure) << c.category;
        EXPECT_EQ(out.record.Code, "untouched") << c.category;
        EXPECT_EQ(out.record.Phy, "untouched") << c.category;
    }
}

TEST(CompuDispatchTest, ACodedTextThatIsNoNumberFailsInsteadOfThrowing)
{
    Parameter p;
    // Numerator 0, 1 maps a value to itself, so the reading of the coded text is what fails: no
    // digits, a fraction, a leading blank and a number beyond 64 bits.
    const DataObject object(WithMethod("LINEAR", Scales(Scale("0", "10", "<V>0</V><V>1</V>"))));
    for (const char* coded : {"abc", "1.5", " 3", "99999999999999999999"}) {
        // Starts as a success, so if Compute threw, the checks below would fail too rather than
        // pass on a default.
        Outcome out{true, MatchParamInfo()};
        EXPECT_NO_THROW(out = Compute(object, &p.parameter, coded, "A_UINT32")) << coded;
        EXPECT_FALSE(out.ok) << coded;
        EXPECT_EQ(out.record.Err, kErrCompuLinear) << coded;
    }
}

TEST(CompuDispatchTest, FailureTextsAreTheCodePageFormsOfTheirUtf8Texts)
{
    const struct {
        const char* stored;
        const char* utf8;
    } cases[] = {
        {kErrCompuIdentical, "数据由内部值->物理值解析错误;"},
        {kErrCompuLinear, "线性数据由内部值->物理值解析错误;"},
        {kErrCompuScaleLinear, "分段线性数据由内部值->物理值解析错误;"},
        {kErrCompuTextTable, "TEXT-TABLE数据由内部值->物理值解析错误;"},
        {kErrCompuTabIntp, "离散型数据由内部值->物理值解析错误;"},
        {kErrCompuRatFunc, "有理数据由内部值->物理值解析错误;"},
        {kErrCompuScaleRatFunc, "线性有理数据由内部值->物理值解析错误;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.stored), platform::Utf8ToAnsi(c.utf8)) << c.utf8;
}

TEST(CompuDispatchTest, CategoriesCompareExactly)
{
    // Case, blanks and separators all count. A misspelt category becomes kNone, and by the first
    // test of this suite that means success with the coded text passed through, so the misspelling
    // raises no error.
    EXPECT_EQ(CompuCategoryOf("SCALE-RAT-FUNC"), CompuCategory::kScaleRatFunc);
    EXPECT_EQ(CompuCategoryOf("TAB-INTP"), CompuCategory::kTabIntp);
    for (const char* text : {"", "texttable", "TEXTTABLE ", "TEXT-TABLE", "RAT_FUNC"})
        EXPECT_EQ(CompuCategoryOf(text), CompuCategory::kNone) << text;
}

}  // namespace
