// SCALE-LINEAR, RAT-FUNC and SCALE-RAT-FUNC: the first scale in document order that holds the
// value gives the rational coefficients; the default value when none does.
#include "coding/CompuMethods.h"
#include "system/XmlPathReader.h"

bool ComputeScaleLinear(const CompuSubject& subject, std::string& physical)
{
    const TiXmlElement* internalToPhys = InternalToPhys(subject);
    if (!internalToPhys)
        return false;
    if (const TiXmlElement* scale = FindCompuScale(subject, internalToPhys, kScaleLimitsRange)) {
        physical = EvaluateRationalCoeffs(subject, GetXmlPathElement(scale, "COMPU-RATIONAL-COEFFS"));
        return true;
    }
    return ReadCompuDefault(internalToPhys, physical);
}
