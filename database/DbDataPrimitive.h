// The database data primitive: a diagnostic service of a location seen with its audiences. It
// answers the primitive operations through an inner primitive over the engine's primitive
// element, which it owns, and keeps its audience and its two additional-audience collections
// once built. Engine objects and the data mediator are borrowed. Also the audience, the
// additional audiences and the collections of data primitives and additional audiences.
#ifndef MCD_DATABASE_DBDATAPRIMITIVE_H
#define MCD_DATABASE_DBDATAPRIMITIVE_H

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "database/DbElement.h"
#include "database/DbLazyChild.h"
#include "database/DbNamedCollection.h"
#include "interface/IMCDDbDataPrimitive.h"

class CDataMediator;
class CMCDDbDiagComPrimitive;

// Its operations hand on the engine audience's answers and exceptions unchanged.
class CMCDAudience : public asam::IMCDAudience {
public:
    asam::mcd::MCDObjectType GetObjectType() override { return asam::mcd::eMCDAUDIENCE; }
    bool PassThroughA() override;
    bool PassThroughB() override;
    bool PassThroughC() override;
    bool PassThroughD() override;
    bool PassThroughE() override;

    void SetEngineElement(OdxAudienceElement* element) { m_element = element; }
    OdxAudienceElement* EngineElementOf() const { return m_element; }

private:
    // Without an element every operation raises 0xD065.
    OdxAudienceElement& Element(const char* operation) const;

    OdxAudienceElement* m_element = nullptr;
};

class CMCDDbAdditionalAudience
    : public DbElement<asam::IMCDDbAdditionalAudience, OdxAdditionalAudienceElement,
                       asam::mcd::eMCDDBADDITIONALAUDIENCE> {};

class CMCDDbAdditionalAudiences
    : public DbNamedCollection<asam::IMCDDbAdditionalAudiences, asam::IMCDDbAdditionalAudience,
                               CMCDDbAdditionalAudience, asam::mcd::eMCDDBADDITIONALAUDIENCES> {};

class CMCDDbDataPrimitive
    : public DbElement<asam::IMCDDbDataPrimitive, OdxDataPrimitiveElement, asam::mcd::eMCDDBDATAPRIMITIVE> {
public:
    CMCDDbDataPrimitive();
    ~CMCDDbDataPrimitive();

    // Stores the element and builds the inner primitive over the engine's primitive element of
    // it (unbound for a null element). Engine failures reach the caller; the data primitive
    // keeps its former inner primitive then.
    void SetEngineObject(OdxDataPrimitiveElement* element);
    // Also handed to the inner primitive.
    void SetContext(CDataMediator* mediator);
    CDataMediator* Mediator() const { return m_mediator; }
    CMCDDbDiagComPrimitive* InnerPrimitive() const { return m_inner.get(); }

    // Forwarded to the inner primitive, errors and their location texts included.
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

    // Built once. An engine exception reaches the caller; no engine audience answers null and
    // is asked for again on the next call. No lock.
    asam::IMCDAudience* GetAudience() override;
    // Built once each over the disabled and the enabled engine lists; 0xE017 when the engine
    // has no list or building fails. No lock.
    asam::IMCDDbAdditionalAudiences* GetDbDisabledAdditionalAudiences() override;
    asam::IMCDDbAdditionalAudiences* GetDbOtherAdditionalAudiences() override;
    std::int32_t PassThroughE() override;
    void GetEngineText(char* text, std::int32_t first, std::int32_t second) override;
    std::int32_t PassThroughF() override;

private:
    boost::shared_ptr<CMCDDbDiagComPrimitive> m_inner;
    LazyChild<CMCDAudience> m_audience;
    LazyChild<CMCDDbAdditionalAudiences> m_disabledAudiences;
    LazyChild<CMCDDbAdditionalAudiences> m_otherAudiences;
    CDataMediator* m_mediator = nullptr;
};

// The location builds it with a registration callback (kind 4); the data mediator builds it
// without. A new data primitive is bound to its element, then gets the data mediator.
class CMCDDbDataPrimitives
    : public DbNamedCollection<asam::IMCDDbDataPrimitives, asam::IMCDDbDataPrimitive, CMCDDbDataPrimitive,
                               asam::mcd::eMCDDBDATAPRIMITIVES, CDataMediator> {
public:
    // Drops the cached data primitive, if any, and always gives the engine element back; never
    // fails.
    void RemoveItemByName(const std::string& name) override { RemoveItem(name, ReleaseUncached::kYes); }

protected:
    void PrepareItem(CMCDDbDataPrimitive& item) override;
};

#endif
