// The database view of one engine parameter and the collection of parameters of a structure,
// field or case. A parameter builds its children on first request and keeps them for its life;
// engine objects and the data mediator are borrowed.
#ifndef MCD_DATABASE_DBPARAMETER_H
#define MCD_DATABASE_DBPARAMETER_H

#include <cstdint>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "database/DbElement.h"
#include "database/DbLazyChild.h"
#include "database/DbNamedCollection.h"
#include "interface/IMCDDbParameter.h"

class CDataMediator;
class CMCDDbParameters;
class CMCDDbTable;
class CMCDDbUnit;
class CMCDConstraint;
class CMCDTextTableElements;

class CMCDDbParameter : public DbElement<asam::IMCDDbParameter, OdxParameterElement, asam::mcd::eMCDDBPARAMETER> {
public:
    CMCDDbParameter();
    ~CMCDDbParameter();

    // Set by the creator right after the engine element; handed on to every child.
    void SetContext(CDataMediator* mediator) { m_mediator = mediator; }
    CDataMediator* Context() const { return m_mediator; }

    // Never raise: -1 when the engine fails.
    std::int32_t GetBitLength() override;
    std::int32_t GetBitPosition() override;
    std::int32_t PassThroughA() override;
    std::int32_t GetBytePosition() override;

    void GetCodedDefaultValue(ValueText* value) override;
    // The engine's codes 27 and 31 to 34 read as 1.
    std::uint32_t GetDataType() override;
    asam::IMCDDbParameters* GetDbParameters() override;
    asam::IMCDDbTable* GetDbTable() override;
    asam::IMCDDbParameter* GetDbTableKeyParam() override;
    asam::IMCDDbParameters* GetDbTableStructParams() override;
    asam::IMCDDbUnit* GetDbUnit() override;
    std::int32_t GetDecimalPlaces() override;
    void GetDefaultValue(ValueText* value) override;
    void GetDefaultValueLong(LongValueText* value) override;
    asam::IMCDConstraint* GetInternalConstraint() override;
    std::uint32_t GetKeyCount() override;  // 0 when the engine fails
    void GetKeys(KeyList* keys) override;
    std::int32_t GetMaxLength() override;
    std::int32_t GetMinLength() override;
    std::uint32_t GetParameterType() override;  // engine failures reach the caller
    asam::IMCDConstraint* GetPhysicalConstraint() override;
    std::int32_t GetRadix() override;
    std::int32_t PassThroughB() override;
    asam::IMCDDbParameters* GetStructureByKey(const ValueText* key) override;
    void GetSystemParameterName(char* name) override;
    asam::IMCDTextTableElements* GetTextTableElements() override;
    bool IsComplex() override;  // engine failures reach the caller
    std::int32_t PassThroughC() override;
    std::int32_t PassThroughD(char* text) override;
    std::int32_t PassThroughE() override;
    // Null when the engine has none (asked again on the next call) or building fails. Locks.
    CMCDDbParameter* GetKeyParam() override;
    void GetCodingDescription(char* description) override;

    // The parameters of the case or structure that the key text selects; null when the engine
    // has no list or building fails. The engine is asked on every call. Locks.
    CMCDDbParameters* GetDbParametersByKey(const std::string& key);

    OdxParameterElement* GetEngineElement() const { return m_element; }

private:
    std::int32_t Length(const char* location, std::int32_t (OdxParameterElement::*length)());
    asam::IMCDDbParameters* ChildCollection(LazyChild<CMCDDbParameters>& member, const char* location,
                                            OdxNamedList* (OdxParameterElement::*list)());
    boost::shared_ptr<CMCDDbParameters> MakeChildCollection(OdxNamedList* list);
    boost::shared_ptr<CMCDDbParameter> MakeChildParameter(OdxParameterElement* element);

    // The children that few callers ask for, in a block of their own made on the first request,
    // so that a parameter walked for its position and its parameters stays small.
    struct MoreChildren;
    MoreChildren& More();

    CDataMediator* m_mediator = nullptr;
    LazyChild<CMCDDbParameters> m_parameters;
    LazyChild<MoreChildren> m_more;
};

// Layout B; its owner is the parameter, protocol parameter or table parameter that built it.
class CMCDDbParameters
    : public DbOwnedCollection<asam::IMCDDbParameters, asam::IMCDDbParameter, CMCDDbParameter,
                               asam::mcd::eMCDDBPARAMETER, asam::IMCDObject, CDataMediator> {};

#endif
