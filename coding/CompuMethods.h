// The computations of the internal-to-physical methods, one file each, and the helpers they
// share. Only the dispatcher of coding/Compu.cpp calls them. Each sets the physical text and
// answers true, or answers false; any exception raised inside (a text that is not a number, a
// failing database call) turns into false.
#ifndef MCD_CODING_COMPUMETHODS_H
#define MCD_CODING_COMPUMETHODS_H

#include <cstdint>
#include <string>

#include "coding/Compu.h"

bool ComputeIdentical(const CompuSubject& subject, std::string& physical);
bool ComputeLinear(const CompuSubject& subject, std::string& physical);
// Also for RAT-FUNC and SCALE-RAT-FUNC.
bool ComputeScaleLinear(const CompuSubject& subject, std::string& physical);
bool ComputeTextTable(const CompuSubject& subject, std::string& physical);
bool ComputeTabIntp(const CompuSubject& subject, std::string& physical);

// Shared by the methods; these throw where their number texts do not parse.

// The text of the element (its first child node when that is text), "" for none; no copy.
const std::string& CompuText(const TiXmlElement* element);

// The parameter of the subject; throws when there is none.
asam::IMCDDbParameter& CompuParameter(const CompuSubject& subject);
// The parameter's decimal places, 0 when it has none.
std::int32_t DecimalPlacesOrZero(const CompuSubject& subject);
// COMPU-METHOD|COMPU-INTERNAL-TO-PHYS of the data object, or null.
const TiXmlElement* InternalToPhys(const CompuSubject& subject);
// The first scale of COMPU-INTERNAL-TO-PHYS whose limits hold the coded value in the mode
// (kScaleLimitsRange, kScaleLimitsEqual), or null: from the first COMPU-SCALE on, each next
// sibling element in document order, whatever its name.
const TiXmlElement* FindCompuScale(const CompuSubject& subject, const TiXmlElement* internalToPhys, int mode);
// The V of COMPU-DEFAULT-VALUE into physical, or with orVt its VT when it has no V; false when
// there is no COMPU-DEFAULT-VALUE.
bool ReadCompuDefault(const TiXmlElement* internalToPhys, std::string& physical, bool orVt = false);

// The text in hexadecimal (radix 16) or as bits (radix 2) wide enough for the value's length and
// bit position; unchanged for any other radix.
std::string FormatByRadix(const CompuSubject& subject, const std::string& text, std::int32_t radix);
// The quotient of the scale's COMPU-RATIONAL-COEFFS for the coded value, formatted by the
// parameter's data type; "" without the element. A zero denominator or a quotient that is not
// finite throws.
std::string EvaluateRationalCoeffs(const CompuSubject& subject, const TiXmlElement* coeffs);
// Σ cᵢ·xⁱ over the element's coefficients, in 64-bit integers or in doubles; "0" or "1" for a
// missing numerator or denominator.
std::string EvaluatePolynomial(const CompuSubject& subject, const TiXmlElement* element, bool numerator);

#endif
