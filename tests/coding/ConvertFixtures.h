// Hand-made parameters with a data object written as ODX text, for the request-side coding
// tests: the engine parameter answers its XML element, the database parameter wraps it, and a
// data mediator stands for the location's. Builders write the usual data-object pieces.
#ifndef MCD_TESTS_CODING_CONVERTFIXTURES_H
#define MCD_TESTS_CODING_CONVERTFIXTURES_H

#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "coding/MatchParamInfo.h"
#include "database/DataMediator.h"
#include "database/DbParameter.h"
#include "support/FakeParameterEngine.h"
#include "MatchTestSupport.h"

namespace convertfixtures {

// An engine parameter whose data object is the XML text given (none when empty).
using matchtest::XmlParameter;

// One database parameter over its own engine parameter and mediator.
struct ParameterUnderTest {
    // Wires the database parameter to its neighbours by address, so an object of this type must
    // not be copied or moved. Tests change the engine fields after construction and before the
    // conversion.
    explicit ParameterUnderTest(const std::string& name = "Value") : engine(name)
    {
        db.SetEngineElement(&engine);
        db.SetContext(&mediator);
    }
    // The engine parameter and the mediator are declared before db, so they are destroyed after it
    // and the pointers it holds stay valid for its whole life.
    XmlParameter engine;
    CDataMediator mediator;
    CMCDDbParameter db;
};

// Attributes and children are inserted as raw XML without escaping, so the caller has to pass
// well-formed pieces. The xsi prefix used here is declared by the root element that DataObject
// writes.
inline std::string CodedType(const std::string& kind, const std::string& base, const std::string& attributes = "",
                             const std::string& children = "")
{
    return "<DIAG-CODED-TYPE xsi:type=\"" + kind + "\" BASE-DATA-TYPE=\"" + base + "\"" +
           (attributes.empty() ? "" : " " + attributes) + ">" + children + "</DIAG-CODED-TYPE>";
}

inline std::string Standard(const std::string& base, const std::string& attributes = "",
                            const std::string& children = "")
{
    return CodedType("STANDARD-LENGTH-TYPE", base, attributes, children);
}

// An empty radix leaves the DISPLAY-RADIX attribute out altogether instead of writing an empty
// one.
inline std::string PhysicalType(const std::string& base, const std::string& radix = "")
{
    return "<PHYSICAL-TYPE BASE-DATA-TYPE=\"" + base + "\"" +
           (radix.empty() ? "" : " DISPLAY-RADIX=\"" + radix + "\"") + "/>";
}

inline std::string Limit(const std::string& name, const std::string& value, const std::string& type)
{
    // The element is dropped only when both value and type are empty. A type without a value still
    // gives an element, with the INTERVAL-TYPE attribute and no text, which is how a test can
    // write a limit that has a kind but no number.
    if (value.empty() && type.empty())
        return "";
    return "<" + name + (type.empty() ? "" : " INTERVAL-TYPE=\"" + type + "\"") + ">" + value + "</" + name + ">";
}

// Keeps the order of the values, which matters for coefficients: "1" and "2" stand for 1 + 2x,
// constant first. An empty list gives an empty text.
inline std::string Vs(const std::vector<std::string>& values)
{
    std::string text;
    for (const auto& v : values)
        text += "<V>" + v + "</V>";
    return text;
}

// A COMPU-SCALE with limits, a rational function and further children.
inline std::string Scale(const std::string& lower, const std::string& upper, const std::vector<std::string>& numerator,
                         const std::vector<std::string>& denominator = {}, const std::string& extra = "",
                         const std::string& lowerType = "", const std::string& upperType = "")
{
    std::string coeffs;
    // A side without coefficients is left out rather than written empty, and without either side
    // the whole COMPU-RATIONAL-COEFFS element goes. The denominator is therefore absent unless a
    // test passes one; no default of 1 is written for it.
    if (!numerator.empty() || !denominator.empty()) {
        coeffs = "<COMPU-RATIONAL-COEFFS>";
        if (!numerator.empty())
            coeffs += "<COMPU-NUMERATOR>" + Vs(numerator) + "</COMPU-NUMERATOR>";
        if (!denominator.empty())
            coeffs += "<COMPU-DENOMINATOR>" + Vs(denominator) + "</COMPU-DENOMINATOR>";
        coeffs += "</COMPU-RATIONAL-COEFFS>";
    }
    return "<COMPU-SCALE>" + Limit("LOWER-LIMIT", lower, lowerType) + Limit("UPPER-LIMIT", upper, upperType) +
           extra + coeffs + "</COMPU-SCALE>";
}

// A scale whose physical side is a text. The text goes into a VT, the optional inverse value into
// a V placed before it; an empty inverse leaves that element out.
inline std::string TextScale(const std::string& lower, const std::string& upper, const std::string& text,
                             const std::string& inverse = "", const std::string& lowerType = "",
                             const std::string& upperType = "")
{
    const std::string extra = (inverse.empty() ? "" : "<COMPU-INVERSE-VALUE><V>" + inverse + "</V></COMPU-INVERSE-VALUE>") +
                              "<COMPU-CONST><VT>" + text + "</VT></COMPU-CONST>";
    return "<COMPU-SCALE>" + Limit("LOWER-LIMIT", lower, lowerType) + Limit("UPPER-LIMIT", upper, upperType) + extra +
           "</COMPU-SCALE>";
}

// A COMPU-METHOD of the category with the scales and an optional default's inverse value.
inline std::string Compu(const std::string& category, const std::string& scales = "",
                         const std::string& defaultInverse = "", bool internalToPhys = true)
{
    std::string body = "<COMPU-METHOD><CATEGORY>" + category + "</CATEGORY>";
    // Without this direction the scales and the default inverse are dropped as well, even if the
    // caller passed them.
    if (internalToPhys) {
        body += "<COMPU-INTERNAL-TO-PHYS>";
        // With no scales and no default the direction is still written, as an empty element;
        // Compu("IDENTICAL") gives exactly that.
        if (!scales.empty())
            body += "<COMPU-SCALES>" + scales + "</COMPU-SCALES>";
        // The V of the default is a fixed filler text. What a test chooses is the inverse value
        // beside it.
        if (!defaultInverse.empty())
            body += "<COMPU-DEFAULT-VALUE><V>dflt</V><COMPU-INVERSE-VALUE><V>" + defaultInverse +
                    "</V></COMPU-INVERSE-VALUE></COMPU-DEFAULT-VALUE>";
        body += "</COMPU-INTERNAL-TO-PHYS>";
    }
    return body + "</COMPU-METHOD>";
}

// The pieces are joined as they come, so an empty string leaves that part out; a test uses this to
// get a data object without a coded type.
inline std::string DataObject(const std::string& codedType, const std::string& physicalType,
                              const std::string& compu)
{
    return "<DATA-OBJECT-PROP xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" + compu + codedType +
           physicalType + "</DATA-OBJECT-PROP>";
}

// The default key has to agree with the key under which a test stores records in the mediator,
// since the length-key test finds its length record that way. The other fields keep the values of
// a new record.
inline MatchParamInfo RecordWith(const std::string& phy, const std::string& key = "request-key")
{
    MatchParamInfo record;
    record.Phy = phy;
    record.Key = key;
    return record;
}

}  // namespace convertfixtures

#endif
