// TAB-INTP, read as a table of discrete values: the COMPU-CONST of the first scale whose limits
// equal the value. No default value.
#include "coding/CompuMethods.h"
#include "interface/IMCDDbParameter.h"
#include "system/XmlPathReader.h"

bool ComputeTabIntp(const CompuSubject& subject, std::string& physical)
{
    const TiXmlElement* internalToPhys = InternalToPhys(subject);
    if (!internalToPhys)
        return false;
    for (const TiXmlElement* scale = FirstCompuScale(internalToPhys); scale; scale = scale->NextSiblingElement()) {
        if (IsValueInScaleLimits(scale, subject.codedBaseType, subject.codedText, kScaleLimitsEqual)) {
            const std::string value = GetXmlPathText(scale, "COMPU-CONST|V", "", false);
            physical = FormatByRadix(subject, value, CompuParameter(subject).GetRadix());
            return true;
        }
    }
    return false;
}
