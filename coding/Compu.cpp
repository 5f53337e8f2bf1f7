/*
 * Chooses and runs the internal-to-physical computation of a data object. ApplyCompuMethod maps
 * the CATEGORY text to an enum, picks a compute function together with its failure text, and calls
 * it through Run, which turns an exception into a plain failure. The physical text is built in a
 * local string and reaches the working record only after success, so a failed computation leaves
 * no half-written result behind.
 */
#include "coding/Compu.h"

#include "coding/CompuMethods.h"
#include "system/XmlPathReader.h"

// The header's extern declarations give these const arrays external linkage, so it has to stay
// included here. A hex escape swallows every hex digit that follows it, so no digit or letter A to
// F may come directly after one.
const char kErrCompuIdentical[] =
    "\xCA\xFD\xBE\xDD\xD3\xC9\xC4\xDA\xB2\xBF\xD6\xB5->\xCE\xEF\xC0\xED\xD6\xB5\xBD\xE2\xCE\xF6\xB4\xED\xCE\xF3;";
const char kErrCompuLinear[] =
    "\xCF\xDF\xD0\xD4\xCA\xFD\xBE\xDD\xD3\xC9\xC4\xDA\xB2\xBF\xD6\xB5->\xCE\xEF\xC0\xED\xD6\xB5\xBD\xE2\xCE\xF6\xB4"
    "\xED\xCE\xF3;";
const char kErrCompuScaleLinear[] =
    "\xB7\xD6\xB6\xCE\xCF\xDF\xD0\xD4\xCA\xFD\xBE\xDD\xD3\xC9\xC4\xDA\xB2\xBF\xD6\xB5->\xCE\xEF\xC0\xED\xD6\xB5\xBD"
    "\xE2\xCE\xF6\xB4\xED\xCE\xF3;";
const char kErrCompuTextTable[] =
    "TEXT-TABLE\xCA\xFD\xBE\xDD\xD3\xC9\xC4\xDA\xB2\xBF\xD6\xB5->\xCE\xEF\xC0\xED\xD6\xB5\xBD\xE2\xCE\xF6\xB4\xED\xCE"
    "\xF3;";
const char kErrCompuTabIntp[] =
    "\xC0\xEB\xC9\xA2\xD0\xCD\xCA\xFD\xBE\xDD\xD3\xC9\xC4\xDA\xB2\xBF\xD6\xB5->\xCE\xEF\xC0\xED\xD6\xB5\xBD\xE2\xCE"
    "\xF6\xB4\xED\xCE\xF3;";
const char kErrCompuRatFunc[] =
    "\xD3\xD0\xC0\xED\xCA\xFD\xBE\xDD\xD3\xC9\xC4\xDA\xB2\xBF\xD6\xB5->\xCE\xEF\xC0\xED\xD6\xB5\xBD\xE2\xCE\xF6\xB4"
    "\xED\xCE\xF3;";
const char kErrCompuScaleRatFunc[] =
    "\xCF\xDF\xD0\xD4\xD3\xD0\xC0\xED\xCA\xFD\xBE\xDD\xD3\xC9\xC4\xDA\xB2\xBF\xD6\xB5->\xCE\xEF\xC0\xED\xD6\xB5\xBD"
    "\xE2\xCE\xF6\xB4\xED\xCE\xF3;";

CompuCategory CompuCategoryOf(const std::string& text)
{
    static const struct {
        const char* text;
        CompuCategory category;
    } kCategories[] = {
        {"IDENTICAL", CompuCategory::kIdentical},   {"LINEAR", CompuCategory::kLinear},
        {"SCALE-LINEAR", CompuCategory::kScaleLinear}, {"TEXTTABLE", CompuCategory::kTextTable},
        {"COMPUCODE", CompuCategory::kCompuCode},   {"TAB-INTP", CompuCategory::kTabIntp},
        {"RAT-FUNC", CompuCategory::kRatFunc},      {"SCALE-RAT-FUNC", CompuCategory::kScaleRatFunc},
    };
    // Whole texts are compared, so LINEAR does not catch SCALE-LINEAR and the order of the entries
    // is free.
    for (const auto& entry : kCategories)
        if (text == entry.text)
            return entry.category;
    return CompuCategory::kNone;
}

namespace {

typedef bool (*Computation)(const CompuSubject&, std::string&);

// A computation with its failure handling: every exception is its failure.
bool Run(Computation compute, const CompuSubject& subject, std::string& physical) noexcept
{
    try {
        return compute(subject, physical);
    } catch (...) {
        // Run is noexcept, so an exception that got past this point would end the program.
        return false;
    }
}

}  // namespace

bool ApplyCompuMethod(const CompuSubject& subject, MatchParamInfo& working)
{
    const CompuCategory category = CompuCategoryOf(CompuText(GetXmlPathElement(subject.dataObject, "COMPU-METHOD|CATEGORY")));

    Computation compute = nullptr;
    const char* failure = nullptr;
    switch (category) {
    // compute stays null, which counts as success below: coded text 5 gives Code 5 and an empty
    // Phy.
    case CompuCategory::kNone:
        break;
    case CompuCategory::kCompuCode:
        return false;
    case CompuCategory::kIdentical:
        compute = ComputeIdentical, failure = kErrCompuIdentical;
        break;
    case CompuCategory::kLinear:
        compute = ComputeLinear, failure = kErrCompuLinear;
        break;
    case CompuCategory::kScaleLinear:
        compute = ComputeScaleLinear, failure = kErrCompuScaleLinear;
        break;
    case CompuCategory::kTextTable:
        compute = ComputeTextTable, failure = kErrCompuTextTable;
        break;
    case CompuCategory::kTabIntp:
        compute = ComputeTabIntp, failure = kErrCompuTabIntp;
        break;
    // Both rational categories use the scale-linear computation and differ from it only in the
    // failure text.
    case CompuCategory::kRatFunc:
        compute = ComputeScaleLinear, failure = kErrCompuRatFunc;
        break;
    case CompuCategory::kScaleRatFunc:
        compute = ComputeScaleLinear, failure = kErrCompuScaleRatFunc;
        break;
    }

    std::string physical;
    if (compute && !Run(compute, subject, physical)) {
        working.Err = failure;
        return false;
    }
    working.Code = subject.codedText;
    working.Phy = std::move(physical);
    return true;
}
