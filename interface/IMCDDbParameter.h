// The database description of one parameter (its positions, types, defaults, children and
// the objects it hands out), and the collection of parameters of a structure, field or case.
#ifndef MCD_INTERFACE_IMCDDBPARAMETER_H
#define MCD_INTERFACE_IMCDDBPARAMETER_H

#include <cstdint>
#include <string>

#include "IMCDObject.h"

namespace asam {

class IMCDDbParameter : public IMCDDbObject {
public:
    virtual std::int32_t GetBitLength() = 0;
    virtual std::int32_t GetBitPosition() = 0;
    virtual std::int32_t PassThroughA() = 0;
    virtual std::int32_t GetBytePosition() = 0;
    virtual void GetCodedDefaultValue(ValueText* value) = 0;
    virtual std::uint32_t GetDataType() = 0;
    virtual IMCDDbParameters* GetDbParameters() = 0;
    virtual IMCDDbTable* GetDbTable() = 0;
    virtual IMCDDbParameter* GetDbTableKeyParam() = 0;
    virtual IMCDDbParameters* GetDbTableStructParams() = 0;
    virtual IMCDDbUnit* GetDbUnit() = 0;
    virtual std::int32_t GetDecimalPlaces() = 0;
    virtual void GetDefaultValue(ValueText* value) = 0;
    virtual void GetDefaultValueLong(LongValueText* value) = 0;
    // Null when the database has no internal constraint.
    virtual IMCDConstraint* GetInternalConstraint() = 0;
    virtual std::uint32_t GetKeyCount() = 0;
    // The caller's list holds GetKeyCount() slots; its count is 0 when the keys cannot be read.
    virtual void GetKeys(KeyList* keys) = 0;
    virtual std::int32_t GetMaxLength() = 0;
    virtual std::int32_t GetMinLength() = 0;
    virtual std::uint32_t GetParameterType() = 0;
    virtual IMCDConstraint* GetPhysicalConstraint() = 0;
    virtual std::int32_t GetRadix() = 0;
    virtual std::int32_t PassThroughB() = 0;
    virtual IMCDDbParameters* GetStructureByKey(const ValueText* key) = 0;
    virtual void GetSystemParameterName(char* name) = 0;
    virtual IMCDTextTableElements* GetTextTableElements() = 0;
    virtual bool IsComplex() = 0;
    virtual std::int32_t PassThroughC() = 0;
    virtual std::int32_t PassThroughD(char* text) = 0;
    virtual std::int32_t PassThroughE() = 0;
    // The parameter whose value selects this one's children, or null.
    virtual IMCDDbParameter* GetKeyParam() = 0;
    virtual void GetCodingDescription(char* description) = 0;
};

class IMCDDbParameters : public IMCDNamedCollection {
public:
    virtual IMCDDbParameter* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbParameter* GetItemByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
