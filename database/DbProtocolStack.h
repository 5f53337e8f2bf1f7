// Protocol stacks and their communication parameters: the location's stack collection, the
// stack a database logical link hands out (whose engine element may be absent), a stack's
// parameter collection and the protocol parameter. Engine objects and the data mediator are
// borrowed; each collection keeps the items it built, a stack its parameter collection, a
// parameter its child collection and unit. The whole family answers failures with empty
// results instead of raising errors.
#ifndef MCD_DATABASE_DBPROTOCOLSTACK_H
#define MCD_DATABASE_DBPROTOCOLSTACK_H

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "database/DbLazyChild.h"
#include "database/DbNamedCollection.h"
#include "engine/api/OdxElements.h"
#include "interface/IMCDDbProtocolStack.h"

class CDataMediator;
class CMCDDbParameters;
class CMCDDbProtocolParameters;
class CMCDDbUnit;

// A named collection that hands its items the data mediator and answers every failure with
// an empty result: a count of 0, no names, a null item.
template <class Interface, class ItemInterface, class Item, asam::mcd::MCDObjectType Type>
class DbQuietCollection : public DbNamedCollection<Interface, ItemInterface, Item, Type, CDataMediator> {
    typedef DbNamedCollection<Interface, ItemInterface, Item, Type, CDataMediator> Base;

public:
    std::uint32_t GetCount() override
    {
        try {
            return Base::GetCount();
        } catch (...) {
            return 0;
        }
    }
    void GetNames(NameSlot* names) override
    {
        try {
            Base::GetNames(names);
        } catch (...) {
        }
    }
    ItemInterface* GetItemByIndex(std::uint32_t index) override
    {
        try {
            return Base::GetItemByIndex(index);
        } catch (...) {
            return nullptr;
        }
    }
    ItemInterface* GetItemByName(const std::string& name) override
    {
        try {
            return Base::GetItemByName(name);
        } catch (...) {
            return nullptr;
        }
    }
};

class CMCDDbProtocolStack : public asam::IMCDDbProtocolStack {
public:
    typedef OdxProtocolStackElement EngineType;

    CMCDDbProtocolStack();
    ~CMCDDbProtocolStack();

    asam::mcd::MCDObjectType GetObjectType() override { return asam::mcd::eMCDDBPROTOCOLSTACK; }
    // Without an engine element the names are empty texts; engine failures are swallowed.
    void GetDescription(char* description) override;
    void GetLongName(char* longName) override;
    void GetShortName(char* shortName) override;
    // The engine's answer; 0 without an engine element or when the engine fails.
    std::int32_t PassThroughA() override;
    // Built once under the stack's mutex; null while no collection can be built.
    asam::IMCDDbProtocolParameters* GetDbProtocolParameters() override;

    // Set by the creator; a null element is allowed.
    void SetEngineElement(OdxProtocolStackElement* element) { m_element = element; }
    void SetContext(CDataMediator* mediator) { m_mediator = mediator; }
    OdxProtocolStackElement* EngineElementOf() const { return m_element; }
    CDataMediator* Mediator() const { return m_mediator; }

private:
    OdxProtocolStackElement* m_element = nullptr;
    LazyChild<CMCDDbProtocolParameters> m_parameters;
    boost::mutex m_mutex;
    CDataMediator* m_mediator = nullptr;
};

// A communication parameter. It answers positions, lengths, type codes, default values, unit
// and child parameters from the engine and every other question with an empty result. Its
// building getters take no lock. The forwards (GetParameterType, IsComplex, PassThroughB to E)
// let engine failures reach the caller and answer 0 or false without an engine element.
class CMCDDbProtocolParameter : public asam::IMCDDbProtocolParameter {
public:
    typedef OdxParameterElement EngineType;

    CMCDDbProtocolParameter();
    ~CMCDDbProtocolParameter();

    asam::mcd::MCDObjectType GetObjectType() override { return asam::mcd::eMCDDBPROTOCOLPARAMETER; }
    // Engine failures are swallowed.
    void GetDescription(char* description) override;
    void GetLongName(char* longName) override;
    void GetShortName(char* shortName) override;

    // -1 when the engine fails.
    std::int32_t GetBitLength() override;
    std::int32_t GetBitPosition() override;
    std::int32_t PassThroughA() override;
    std::int32_t GetBytePosition() override;
    // Empties the caller's text and keeps its type code; the engine is not asked.
    void GetCodedDefaultValue(ValueText* value) override;  // a cleared record; the engine is not asked
    std::uint32_t GetDataType() override;  // the engine's code, unmapped; 0 when the engine fails
    asam::IMCDDbParameters* GetDbParameters() override;  // built once; null when none
    asam::IMCDDbTable* GetDbTable() override;
    asam::IMCDDbParameter* GetDbTableKeyParam() override;
    asam::IMCDDbParameters* GetDbTableStructParams() override;
    asam::IMCDDbUnit* GetDbUnit() override;  // built once; null for a complex parameter or none
    std::int32_t GetDecimalPlaces() override;  // data types 4 and 5 only, else 0
    // The engine's value; an engine failure empties the caller's text.
    void GetDefaultValue(ValueText* value) override;
    void GetDefaultValueLong(LongValueText* value) override;
    asam::IMCDConstraint* GetInternalConstraint() override;
    std::uint32_t GetKeyCount() override;
    void GetKeys(KeyList* keys) override;  // count 0
    std::int32_t GetMaxLength() override;  // 0 when negative or the engine fails
    std::int32_t GetMinLength() override;  // 0 when negative or the engine fails
    std::uint32_t GetParameterType() override;
    asam::IMCDConstraint* GetPhysicalConstraint() override;
    std::int32_t GetRadix() override;  // 10 when the engine fails
    std::int32_t PassThroughB() override;
    asam::IMCDDbParameters* GetStructureByKey(const ValueText* key) override;
    void GetSystemParameterName(char* name) override;  // writes the empty text
    asam::IMCDTextTableElements* GetTextTableElements() override;
    bool IsComplex() override;
    std::int32_t PassThroughC() override;
    std::int32_t PassThroughD(char* text) override;
    std::int32_t PassThroughE() override;
    asam::IMCDDbParameter* GetKeyParam() override;
    void GetCodingDescription(char* description) override;  // writes the empty text
    asam::IMCDDbRequestParameter* GetLengthKey() override;
    bool PassThroughF() override;  // false; the engine is not asked

    // Set by the creator right after construction.
    void SetEngineElement(OdxParameterElement* element) { m_element = element; }
    void SetContext(CDataMediator* mediator) { m_mediator = mediator; }
    OdxParameterElement* EngineElementOf() const { return m_element; }

private:
    OdxParameterElement& Engine() const;

    OdxParameterElement* m_element = nullptr;
    LazyChild<CMCDDbParameters> m_children;
    LazyChild<CMCDDbUnit> m_unit;
    CDataMediator* m_mediator = nullptr;
};

// Made by the location: MakeDbCollection over the engine's stack list, then SetItemContext with
// the location's data mediator.
class CMCDDbProtocolStacks : public DbQuietCollection<asam::IMCDDbProtocolStacks, asam::IMCDDbProtocolStack,
                                                      CMCDDbProtocolStack, asam::mcd::eMCDDBPROTOCOLSTACKS> {};

class CMCDDbProtocolParameters
    : public DbQuietCollection<asam::IMCDDbProtocolParameters, asam::IMCDDbProtocolParameter,
                               CMCDDbProtocolParameter, asam::mcd::eMCDDBPROTOCOLPARAMETERS> {};

#endif
