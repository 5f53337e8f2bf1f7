// IDENTICAL: the coded value itself, shaped by the physical base type.
#include "coding/Codecs.h"
#include "coding/CompuMethods.h"
#include "system/XmlPathReader.h"
#include "interface/IMCDDbParameter.h"

// The physical base type picks the form: A_UINT32 is written in the parameter's radix, the float
// types are parsed and written with its decimal places, and other types, A_INT32 among them, pass
// the coded text through. A missing PHYSICAL-TYPE is a failure.
bool ComputeIdentical(const CompuSubject& subject, std::string& physical)
{
    const TiXmlElement* physicalType = GetXmlPathElement(subject.dataObject, "PHYSICAL-TYPE");
    if (!physicalType)
        return false;
    const std::string baseType = GetXmlAttributeText(physicalType, "BASE-DATA-TYPE");
    if (baseType == "A_UINT32")
        physical = FormatByRadix(subject, subject.codedText, CompuParameter(subject).GetRadix());
    else if (baseType == "A_FLOAT32" || baseType == "A_FLOAT64")
        physical = FormatDecimalPlaces(TextToDouble(subject.codedText), DecimalPlacesOrZero(subject));
    else
        physical = subject.codedText;
    return true;
}
