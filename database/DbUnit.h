// Units, unit groups and physical dimensions over the engine's unit elements, and the two
// named collections of units and unit groups. Engine objects are borrowed; a unit keeps its
// physical dimension and unit-group collection, a unit group its unit collection, once built.
#ifndef MCD_DATABASE_DBUNIT_H
#define MCD_DATABASE_DBUNIT_H

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "database/DbElement.h"
#include "database/DbLazyChild.h"
#include "database/DbNamedCollection.h"
#include "interface/IMCDDbUnit.h"

class CMCDDbUnits;
class CMCDDbUnitGroups;

class CMCDDbPhysicalDimension
    : public DbElement<asam::IMCDDbPhysicalDimension, OdxPhysicalDimensionElement,
                       asam::mcd::eMCDDBPHYSICALDIMENSION> {
public:
    // Each answers -1 when the engine fails.
    std::int32_t GetExponent1() override;
    std::int32_t GetExponent2() override;
    std::int32_t GetExponent3() override;
    std::int32_t GetExponent4() override;
    std::int32_t GetExponent5() override;
    std::int32_t GetExponent6() override;
    std::int32_t GetExponent7() override;
};

// A unit and a unit group share one object type.
class CMCDDbUnit : public DbElement<asam::IMCDDbUnit, OdxUnitElement, asam::mcd::eMCDDBUNIT> {
public:
    asam::IMCDDbPhysicalDimension* GetDbPhysicalDimension() override;
    asam::IMCDDbUnitGroups* GetDbUnitGroups() override;
    void GetDisplayName(char* displayName) override;
    double GetFactor() override;  // 1.0 when the engine fails
    double GetOffset() override;  // 0.0 when the engine fails

private:
    LazyChild<CMCDDbPhysicalDimension> m_physicalDimension;
    LazyChild<CMCDDbUnitGroups> m_unitGroups;
};

class CMCDDbUnitGroup : public DbElement<asam::IMCDDbUnitGroup, OdxUnitGroupElement, asam::mcd::eMCDDBUNIT> {
public:
    void GetCategory(char* category) override;
    asam::IMCDDbUnits* GetUnits() override;

private:
    LazyChild<CMCDDbUnits> m_units;
};

class CMCDDbUnits
    : public DbNamedCollection<asam::IMCDDbUnits, asam::IMCDDbUnit, CMCDDbUnit, asam::mcd::eMCDDBUNITS> {};

class CMCDDbUnitGroups : public DbNamedCollection<asam::IMCDDbUnitGroups, asam::IMCDDbUnitGroup, CMCDDbUnitGroup,
                                                  asam::mcd::eMCDDBUNITS> {};

#endif
