// TAB-INTP, read as a table of discrete values: the COMPU-CONST of the first scale whose limits
// equal the value. No default value.
#include "coding/CompuMethods.h"
#include "system/XmlPathReader.h"
#include "interface/IMCDDbParameter.h"

bool ComputeTabIntp(const CompuSubject& subject, std::string& physical)
{
    const TiXmlElement* scale = FindCompuScale(subject, InternalToPhys(subject), kScaleLimitsEqual);
    if (!scale)
        return false;
    const std::string& value = CompuText(GetXmlPathElement(scale, "COMPU-CONST|V"));
    physical = FormatByRadix(subject, value, CompuParameter(subject).GetRadix());
    return true;
}
