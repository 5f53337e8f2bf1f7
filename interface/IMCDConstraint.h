// The constraints of a database parameter (with their intervals and scale constraints) and the
// elements of a text table. Collections here are plain: positions from 1, no names.
#ifndef MCD_INTERFACE_IMCDCONSTRAINT_H
#define MCD_INTERFACE_IMCDCONSTRAINT_H

#include <cstdint>

#include "IMCDObject.h"

namespace asam {

// Limits come as value records; an empty text means no limit on that side. The interval type
// 0x6D02 includes the limit value, every other code excludes it.
class IMCDInterval : public IMCDObject {
public:
    virtual void GetLowerLimit(ValueText* limit) = 0;
    virtual std::int32_t GetLowerLimitIntervalType() = 0;
    virtual void GetUpperLimit(ValueText* limit) = 0;
    virtual std::int32_t GetUpperLimitIntervalType() = 0;
};

class IMCDConstraint : public IMCDObject {
public:
    virtual IMCDInterval* GetInterval() = 0;
    // Null when the collection cannot be built.
    virtual IMCDScaleConstraints* GetScaleConstraints() = 0;
};

// The interval returned by `GetInterval` is valid until the next `GetInterval` of the same
// scale constraint. Validity 0x602 is the valid one.
class IMCDScaleConstraint : public IMCDObject {
public:
    virtual std::int32_t GetDescription(char* description) = 0;
    virtual void GetLongName(char* longName) = 0;
    virtual IMCDInterval* GetInterval() = 0;
    virtual std::int32_t GetValidity() = 0;
    virtual void GetValidityText(char* validityText) = 0;
    virtual std::int32_t GetScaleInfo() = 0;
};

class IMCDScaleConstraints : public IMCDCollection {
public:
    virtual IMCDScaleConstraint* GetItemByIndex(std::uint32_t index) = 0;
};

// The long name is the element's physical text.
class IMCDTextTableElement : public IMCDObject {
public:
    virtual IMCDInterval* GetInterval() = 0;
    virtual void GetLongName(char* longName) = 0;
    virtual void GetShortName(char* shortName) = 0;
};

class IMCDTextTableElements : public IMCDCollection {
public:
    virtual IMCDTextTableElement* GetItemByIndex(std::uint32_t index) = 0;
};

}  // namespace asam

#endif
