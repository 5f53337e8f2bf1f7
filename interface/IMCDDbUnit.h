// Units, unit groups and physical dimensions of a project's database: a unit leads to its
// physical dimension and to the unit groups it belongs to, a unit group to its units.
#ifndef MCD_INTERFACE_IMCDDBUNIT_H
#define MCD_INTERFACE_IMCDDBUNIT_H

#include <cstdint>
#include <string>

#include "IMCDObject.h"

namespace asam {

class IMCDDbUnit : public IMCDDbObject {
public:
    virtual IMCDDbPhysicalDimension* GetDbPhysicalDimension() = 0;
    virtual IMCDDbUnitGroups* GetDbUnitGroups() = 0;
    // Writes the unit's display text NUL-terminated into the caller's buffer.
    virtual void GetDisplayName(char* displayName) = 0;
    virtual double GetFactor() = 0;
    virtual double GetOffset() = 0;
};

class IMCDDbUnits : public IMCDNamedCollection {
public:
    virtual IMCDDbUnit* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbUnit* GetItemByName(const std::string& name) = 0;
};

class IMCDDbUnitGroup : public IMCDDbObject {
public:
    // Writes the group's category NUL-terminated into the caller's buffer.
    virtual void GetCategory(char* category) = 0;
    virtual IMCDDbUnits* GetUnits() = 0;
};

class IMCDDbUnitGroups : public IMCDNamedCollection {
public:
    virtual IMCDDbUnitGroup* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbUnitGroup* GetItemByName(const std::string& name) = 0;
};

// The exponents of the seven base quantities: length, mass, time, current, temperature,
// molar amount, luminous intensity.
class IMCDDbPhysicalDimension : public IMCDDbObject {
public:
    virtual std::int32_t GetExponent1() = 0;
    virtual std::int32_t GetExponent2() = 0;
    virtual std::int32_t GetExponent3() = 0;
    virtual std::int32_t GetExponent4() = 0;
    virtual std::int32_t GetExponent5() = 0;
    virtual std::int32_t GetExponent6() = 0;
    virtual std::int32_t GetExponent7() = 0;
};

}  // namespace asam

#endif
