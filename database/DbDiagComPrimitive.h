// The database diagnostic-communication primitive: one diagnostic service of a location,
// leading to its request, its responses and the shared lists it refers to. It owns its request
// and response collections; the shared lists belong to the location's data mediator. The
// collection of a location's primitives reports each new primitive to a registry.
#ifndef MCD_DATABASE_DBDIAGCOMPRIMITIVE_H
#define MCD_DATABASE_DBDIAGCOMPRIMITIVE_H

#include <cstdint>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "database/DbElement.h"
#include "database/DbLazyChild.h"
#include "database/DbNamedCollection.h"
#include "interface/IMCDDbDiagComPrimitive.h"

class CDataMediator;
class CMCDDbRequest;
class CMCDDbResponses;

class CMCDDbDiagComPrimitive
    : public DbElement<asam::IMCDDbDiagComPrimitive, OdxDiagComPrimitiveElement, asam::mcd::eMCDDBDIAGCOMPRIMITIVE> {
public:
    CMCDDbDiagComPrimitive();
    ~CMCDDbDiagComPrimitive();

    void SetContext(CDataMediator* mediator) { m_mediator = mediator; }
    CDataMediator* Mediator() const { return m_mediator; }

    asam::IMCDDbEcuStateTransitions* GetDbEcuStateTransitionsByDbObject(asam::IMCDDbEcuStateChart* chart) override;
    asam::IMCDDbEcuStateTransitions* GetDbEcuStateTransitionsBySemantic(const std::string& semantic) override;
    asam::IMCDDbFunctionalClasses* GetDbFunctionalClasses() override;
    asam::IMCDDbEcuStates* GetDbPreConditionStatesByDbObject(asam::IMCDDbEcuStateChart* chart) override;
    asam::IMCDDbEcuStates* GetDbPreConditionStatesBySemantic(const std::string& semantic) override;
    asam::IMCDDbRequest* GetDbRequest() override;
    asam::IMCDDbResponses* GetDbResponses() override;
    asam::IMCDDbResponses* GetDbResponsesByType(std::int32_t type) override;
    std::int32_t PassThroughA() override;
    std::int32_t PassThroughB() override;
    std::int32_t PassThroughC() override;
    std::int32_t PassThroughD() override;

private:
    OdxDiagComPrimitiveElement& Engine() const;
    CDataMediator& SharedLists() const;

    LazyChild<CMCDDbRequest> m_request;
    LazyChild<CMCDDbResponses> m_responses;
    LazyChildren<std::int32_t, CMCDDbResponses> m_responsesByType;
    CDataMediator* m_mediator = nullptr;
};

// The location builds it with a registration callback; the data mediator builds it without.
class CMCDDbDiagComPrimitives
    : public DbNamedCollection<asam::IMCDDbDiagComPrimitives, asam::IMCDDbDiagComPrimitive, CMCDDbDiagComPrimitive,
                               asam::mcd::eMCDDBDIAGCOMPRIMITIVES, CDataMediator> {
public:
    // Drops the cached primitive, if any, and always gives the engine element back; never fails.
    void RemoveItemByName(const std::string& name) override { RemoveItem(name, ReleaseUncached::kYes); }
};

#endif
