// Fixtures for the computation-method tests: a data object parsed from a small XML snippet, a
// database parameter over a hand-made engine parameter, and one call of the computation.
#ifndef MCD_TESTS_CODING_COMPUTESTSUPPORT_H
#define MCD_TESTS_CODING_COMPUTESTSUPPORT_H

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "coding/Compu.h"
#include "database/DataMediator.h"
#include "database/DbParameter.h"
#include "support/FakeConstraintEngine.h"
#include "support/FakeParameterEngine.h"

namespace computest {

// The root element of the snippet; the document lives as long as the fixture.
class DataObject {
public:
    explicit DataObject(const std::string& xml)
    {
        m_document.Parse(xml.c_str());
        EXPECT_FALSE(m_document.Error()) << xml;
    }
    const TiXmlElement* Root() const { return m_document.RootElement(); }

private:
    TiXmlDocument m_document;
};

// A data object with a COMPU-METHOD of the category and the text inside COMPU-INTERNAL-TO-PHYS.
inline std::string WithMethod(const std::string& category, const std::string& internalToPhys,
                              const std::string& rest = "")
{
    return "<DATA-OBJECT-PROP><COMPU-METHOD><CATEGORY>" + category + "</CATEGORY><COMPU-INTERNAL-TO-PHYS>" +
           internalToPhys + "</COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>" + rest + "</DATA-OBJECT-PROP>";
}

// One COMPU-SCALE with limits (empty: left out) and the numerator and denominator coefficients.
inline std::string Scale(const std::string& lower, const std::string& upper, const std::string& numerator,
                         const std::string& denominator = "<V>1</V>")
{
    std::string scale = "<COMPU-SCALE>";
    if (!lower.empty())
        scale += "<LOWER-LIMIT>" + lower + "</LOWER-LIMIT>";
    if (!upper.empty())
        scale += "<UPPER-LIMIT>" + upper + "</UPPER-LIMIT>";
    return scale + "<COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR>" + numerator +
           "</COMPU-NUMERATOR><COMPU-DENOMINATOR>" + denominator +
           "</COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE>";
}

inline std::string Scales(const std::string& scales) { return "<COMPU-SCALES>" + scales + "</COMPU-SCALES>"; }

// A database parameter over a fake engine parameter whose answers the test sets.
struct Parameter {
    testsupport::FakeParameter engine{"Value"};
    CDataMediator mediator;
    CMCDDbParameter parameter;

    Parameter()
    {
        parameter.SetEngineElement(&engine);
        parameter.SetContext(&mediator);
    }
};

// The outcome of one computation.
struct Outcome {
    bool ok;
    MatchParamInfo record;
};

inline Outcome Compute(const DataObject& object, asam::IMCDDbParameter* parameter, const std::string& coded,
                       const std::string& codedType, std::uint32_t bitLength = 8, std::uint32_t bitPosition = 0,
                       const std::string& earlierErr = "earlier")
{
    Outcome outcome{false, MatchParamInfo()};
    outcome.record.Err = earlierErr;
    outcome.record.Code = "untouched";
    outcome.record.Phy = "untouched";
    const CompuSubject subject{parameter, object.Root(), coded, codedType, bitLength, bitPosition};
    outcome.ok = ApplyCompuMethod(subject, outcome.record);
    return outcome;
}

}  // namespace computest

#endif
