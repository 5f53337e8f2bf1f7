// Tables and their rows: the location's table collection, a table with its row collection,
// and each row as a table parameter. Engine objects and the data mediator are borrowed; the
// table collection keeps its tables, a table its row collection, the row collection its rows,
// a row its child parameter collection. Primitives and ECU-state collections handed out here
// belong to the data mediator.
#ifndef MCD_DATABASE_DBTABLE_H
#define MCD_DATABASE_DBTABLE_H

#include <cstdint>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "database/DbElement.h"
#include "database/DbKeyedCollection.h"
#include "database/DbLazyChild.h"
#include "database/DbNamedCollection.h"
#include "interface/IMCDDbTable.h"

class CDataMediator;
class CMCDDbParameters;

class CMCDDbTableParameter
    : public DbElement<asam::IMCDDbTableParameter, OdxTableRowElement, asam::mcd::eMCDDBTABLEPARAMETER> {
public:
    CMCDDbTableParameter();
    ~CMCDDbTableParameter();

    void SetContext(CDataMediator* mediator) { m_mediator = mediator; }

    // Never raise: -1 when the engine fails.
    std::int32_t GetBitLength() override;
    std::int32_t GetBitPosition() override;
    std::int32_t PassThroughA() override;
    std::int32_t GetBytePosition() override;

    // 0xD093 for a complex row, parameter type 0x7013 or an engine failure.
    void GetCodedDefaultValue(ValueText* value) override;
    std::uint32_t GetDataType() override;  // the engine's code, unmapped
    // Built once; 0xE017 when the row has no parameters or building fails. No lock.
    asam::IMCDDbParameters* GetDbParameters() override;
    std::uint32_t GetKeyCount() override;  // 0
    std::uint32_t GetParameterType() override;
    std::int32_t PassThroughB() override;
    bool IsComplex() override;
    std::int32_t PassThroughC() override;
    std::int32_t PassThroughD(char* text) override;
    std::int32_t PassThroughE() override;
    asam::IMCDDbParameter* GetKeyParam() override;  // null
    // The row's own text operation, the one behind PassThroughD.
    void GetCodingDescription(char* description) override;

    // Not answered by a row: each raises its fixed error without asking the engine.
    asam::IMCDDbTable* GetDbTable() override;
    asam::IMCDDbParameter* GetDbTableKeyParam() override;
    asam::IMCDDbParameters* GetDbTableStructParams() override;
    asam::IMCDDbUnit* GetDbUnit() override;
    std::int32_t GetDecimalPlaces() override;
    void GetDefaultValue(ValueText* value) override;
    void GetDefaultValueLong(LongValueText* value) override;
    asam::IMCDConstraint* GetInternalConstraint() override;
    void GetKeys(KeyList* keys) override;
    std::int32_t GetMaxLength() override;
    std::int32_t GetMinLength() override;
    asam::IMCDConstraint* GetPhysicalConstraint() override;
    std::int32_t GetRadix() override;
    asam::IMCDDbParameters* GetStructureByKey(const ValueText* key) override;
    void GetSystemParameterName(char* name) override;
    asam::IMCDTextTableElements* GetTextTableElements() override;

    // The data mediator's shared collections for the row's key texts; null when the row has no
    // list or key for the semantic, or on any failure. No lock.
    asam::IMCDDbEcuStateTransitions* GetDbEcuStateTransitionsByDbObject(asam::IMCDDbEcuStateChart* chart) override;
    asam::IMCDDbEcuStateTransitions* GetDbEcuStateTransitionsBySemantic(const std::string& semantic) override;
    asam::IMCDDbEcuStates* GetDbPreConditionStatesByDbObject(asam::IMCDDbEcuStateChart* chart) override;
    asam::IMCDDbEcuStates* GetDbPreConditionStatesBySemantic(const std::string& semantic) override;
    // 0xD073 for a null record, an empty key (after the record received it) or an engine failure.
    void GetKey(ValueText* key) override;

private:
    [[noreturn]] void Unsupported(asam::mcd::MCDErrorCodes code, const char* kind, const char* operation) const;

    LazyChild<CMCDDbParameters> m_children;
    CDataMediator* m_mediator = nullptr;
};

// The rows of a table, found by position, short name and key.
class CMCDDbTableParameters
    : public DbKeyedCollection<asam::IMCDDbTableParameters, asam::IMCDDbTableParameter, CMCDDbTableParameter,
                               asam::mcd::eMCDDBTABLEPARAMETERS, CDataMediator, OdxTableRowList> {
public:
    // The row at the lowest position with the key's text; 0xC020 at "::GetItemByKey" for a null
    // key, a key no row has, or a failure of the look-up.
    asam::IMCDDbTableParameter* GetItemByKey(const ValueText* key) override;

    // The creator's step after SetEngineList: names and keys of the rows, read once. Failures
    // reach the caller.
    void FillRows();
};

class CMCDDbTable : public DbElement<asam::IMCDDbTable, OdxTableElement, asam::mcd::eMCDDBTABLE> {
public:
    CMCDDbTable();
    ~CMCDDbTable();

    void SetContext(CDataMediator* mediator) { m_mediator = mediator; }

    // 0xC014 for an empty primitive key, 0xE017 when the engine has no primitive or any other
    // failure. The primitive belongs to the data mediator. No lock.
    asam::IMCDDbDiagComPrimitive* GetDbDiagComPrimitiveByConnectorSemantic(const std::string& semantic) override;
    // 0xE017 for an empty key, no engine list or any failure. No lock.
    asam::IMCDDbDiagComPrimitives* GetDbDiagComPrimitives() override;
    // Built once; 0xE017 when the engine has no rows or building fails. No lock.
    asam::IMCDDbTableParameters* GetDbTableRows() override;
    std::uint32_t GetKeyCount() override;
    // Never raises: the count stays 0 when the keys cannot be read, and never exceeds GetKeyCount.
    void GetKeys(KeyList* keys) override;
    std::int32_t GetTableInfo() override;

private:
    LazyChild<CMCDDbTableParameters> m_rows;
    CDataMediator* m_mediator = nullptr;
};

// Made by the location: MakeDbCollection over the engine's table list, then SetItemContext
// with the location's data mediator.
class CMCDDbTables : public DbNamedCollection<asam::IMCDDbTables, asam::IMCDDbTable, CMCDDbTable,
                                              asam::mcd::eMCDDBTABLES, CDataMediator> {};

#endif
