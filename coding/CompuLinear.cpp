// LINEAR: the rational coefficients of the one scale, or the default value outside it.
#include "coding/CompuMethods.h"
#include "system/XmlPathReader.h"

bool ComputeLinear(const CompuSubject& subject, std::string& physical)
{
    const TiXmlElement* internalToPhys = InternalToPhys(subject);
    // Without the internal-to-physical part, the mere presence of the opposite direction counts as
    // success, and physical keeps what the caller put there.
    if (!internalToPhys)
        return GetXmlPathElement(subject.dataObject, "COMPU-METHOD|COMPU-PHYS-TO-INTERNAL") != nullptr;
    const TiXmlElement* scale = GetXmlPathElement(internalToPhys, "COMPU-SCALES|COMPU-SCALE");
    if (!scale)
        return false;
    if (IsValueInScaleLimits(scale, subject.codedBaseType, subject.codedText, kScaleLimitsRange)) {
        // An exception here leaves physical unassigned and passes to the caller; the default value
        // serves only values outside the limits.
        physical = EvaluateRationalCoeffs(subject, GetXmlPathElement(scale, "COMPU-RATIONAL-COEFFS"));
        return true;
    }
    return ReadCompuDefault(internalToPhys, physical);
}
