// Tables of a project's database and their rows: a table hands out its rows as table
// parameters (found by position, name or key), its connected primitives and its keys; a row
// answers the parameter operations and leads to the ECU states and transitions it refers to.
#ifndef MCD_INTERFACE_IMCDDBTABLE_H
#define MCD_INTERFACE_IMCDDBTABLE_H

#include <cstdint>
#include <string>

#include "IMCDDbParameter.h"
#include "IMCDObject.h"

namespace asam {

class IMCDDbTable : public IMCDDbObject {
public:
    virtual IMCDDbDiagComPrimitive* GetDbDiagComPrimitiveByConnectorSemantic(const std::string& semantic) = 0;
    virtual IMCDDbDiagComPrimitives* GetDbDiagComPrimitives() = 0;
    virtual IMCDDbTableParameters* GetDbTableRows() = 0;
    virtual std::uint32_t GetKeyCount() = 0;
    // The caller's list holds GetKeyCount() slots; its count is 0 when the keys cannot be read.
    virtual void GetKeys(KeyList* keys) = 0;
    virtual std::int32_t GetTableInfo() = 0;
};

class IMCDDbTables : public IMCDNamedCollection {
public:
    virtual IMCDDbTable* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbTable* GetItemByName(const std::string& name) = 0;
};

// A table row. The parameter operations that a row cannot answer raise their error.
class IMCDDbTableParameter : public IMCDDbParameter {
public:
    // Each null when the row refers to no such list (or the chart is null).
    virtual IMCDDbEcuStateTransitions* GetDbEcuStateTransitionsByDbObject(IMCDDbEcuStateChart* chart) = 0;
    virtual IMCDDbEcuStateTransitions* GetDbEcuStateTransitionsBySemantic(const std::string& semantic) = 0;
    virtual IMCDDbEcuStates* GetDbPreConditionStatesByDbObject(IMCDDbEcuStateChart* chart) = 0;
    virtual IMCDDbEcuStates* GetDbPreConditionStatesBySemantic(const std::string& semantic) = 0;
    // The row's key: type code and text (at most 255 characters).
    virtual void GetKey(ValueText* key) = 0;
};

class IMCDDbTableParameters : public IMCDNamedCollection {
public:
    virtual IMCDDbTableParameter* GetItemByIndex(std::uint32_t index) = 0;
    // Only the key's text is used; of several rows with that key, the first.
    virtual IMCDDbTableParameter* GetItemByKey(const ValueText* key) = 0;
    virtual IMCDDbTableParameter* GetItemByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
