// Base interfaces of the object model, and forward declarations of every interface that
// an operation returns. Interfaces declare no destructor: the client never deletes an object.
#ifndef MCD_INTERFACE_IMCDOBJECT_H
#define MCD_INTERFACE_IMCDOBJECT_H

#include <cstdint>
#include <string>

#include "MCDTypes.h"

namespace asam {

class IMCDObject {
public:
    virtual mcd::MCDObjectType GetObjectType() = 0;
};

// Names are written NUL-terminated into the caller's buffer (at most 124 characters).
class IMCDNamedObject : public IMCDObject {
public:
    virtual void GetDescription(char* description) = 0;
    virtual void GetLongName(char* longName) = 0;
    virtual void GetShortName(char* shortName) = 0;
};

class IMCDDbObject : public IMCDNamedObject {};

class IMCDCollection : public IMCDObject {
public:
    virtual std::uint32_t GetCount() = 0;
};

// Positions run from 1. `GetNames` writes one name into each 125-byte slot of the caller's
// array, which the caller sizes from `GetCount`. Each named collection interface adds
// `GetItemByIndex` and `GetItemByName` typed for its items.
class IMCDNamedCollection : public IMCDCollection {
public:
    virtual void GetNames(NameSlot* names) = 0;
};

class IMCDSystem;
class IMCDProject;
class IMCDDbProject;
class IMCDDbProjectDescription;
class IMCDDbProjectDescriptions;
class IMCDDbVehicleInformation;
class IMCDDbVehicleInformations;
class IMCDDbLogicalLink;
class IMCDDbDLogicalLink;
class IMCDDbLogicalLinks;
class IMCDDLogicalLink;
class IMCDDbLocation;
class IMCDDbDiagComPrimitive;
class IMCDDbDiagComPrimitives;
class IMCDDbDataPrimitive;
class IMCDDbDataPrimitives;
class IMCDDbFunctionalClass;
class IMCDDbFunctionalClasses;
class IMCDDbAdditionalAudience;
class IMCDDbAdditionalAudiences;
class IMCDAudience;
class IMCDDbRequest;
class IMCDDbRequestParameter;
class IMCDDbRequestParameters;
class IMCDDbResponse;
class IMCDDbResponses;
class IMCDDbResponseParameter;
class IMCDDbResponseParameters;
class IMCDDbParameter;
class IMCDDbParameters;
class IMCDDbProtocolStack;
class IMCDDbProtocolStacks;
class IMCDDbProtocolParameter;
class IMCDDbProtocolParameters;
class IMCDDbUnit;
class IMCDDbUnits;
class IMCDDbUnitGroup;
class IMCDDbUnitGroups;
class IMCDDbPhysicalDimension;
class IMCDDbEcuState;
class IMCDDbEcuStates;
class IMCDDbEcuStateChart;
class IMCDDbEcuStateCharts;
class IMCDDbEcuStateTransition;
class IMCDDbEcuStateTransitions;
class IMCDDbFaultMemory;
class IMCDDbFaultMemories;
class IMCDDbDiagTroubleCode;
class IMCDDbDiagTroubleCodes;
class IMCDDbTable;
class IMCDDbTables;
class IMCDDbTableParameter;
class IMCDDbTableParameters;
class IMCDConstraint;
class IMCDInterval;
class IMCDScaleConstraint;
class IMCDScaleConstraints;
class IMCDTextTableElement;
class IMCDTextTableElements;
class IMCDLogicalLink;
class IMCDLogicalLinks;
class IMCDDiagComPrimitive;
class IMCDDiagComPrimitives;
class IMCDRequest;
class IMCDRequestParameter;
class IMCDRequestParameters;
class IMCDParameter;
class IMCDResult;
class IMCDResponse;
class IMCDResponses;
class IMCDResponseParameter;
class IMCDResponseParameters;

}  // namespace asam

#endif
