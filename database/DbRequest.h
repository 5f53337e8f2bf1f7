// The database request of a primitive (its default PDU and its parameters) and the request
// parameters, thin shells over an inner database parameter. The primitive owns the request;
// the request owns its parameter collection, which owns the parameters it built.
#ifndef MCD_DATABASE_DBREQUEST_H
#define MCD_DATABASE_DBREQUEST_H

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "database/DbElement.h"
#include "database/DbLazyChild.h"
#include "database/DbNamedCollection.h"
#include "database/DbParameterShell.h"
#include "interface/IMCDDbRequest.h"

class CDataMediator;
class CMCDDbRequest;
class CMCDDbRequestParameters;

class CMCDDbRequestParameter
    : public DbParameterShell<asam::IMCDDbRequestParameter, OdxRequestParameterElement,
                              asam::mcd::eMCDDBREQUESTPARAMETER, CMCDDbRequestParameter> {};

class CMCDDbRequestParameters
    : public DbOwnedCollection<asam::IMCDDbRequestParameters, asam::IMCDDbRequestParameter, CMCDDbRequestParameter,
                               asam::mcd::eMCDDBREQUESTPARAMETERS, CMCDDbRequest, CDataMediator> {};

class CMCDDbRequest : public DbElement<asam::IMCDDbRequest, OdxRequestElement, asam::mcd::eMCDDBREQUEST> {
public:
    // Set by the primitive that makes the request; handed to the request parameters.
    void SetContext(CDataMediator* mediator) { m_mediator = mediator; }

    // Built on the first call and kept; 0xE017 when the engine has no list. Takes no lock.
    asam::IMCDDbRequestParameters* GetDbRequestParameters() override;
    // The engine's type code and text; 0xE016 when the text is empty or the engine fails.
    void GetDefaultPDU(ValueText* pdu) override;
    // Engine failures reach the caller.
    std::int32_t PassThroughA() override;
    std::int32_t PassThroughB() override;
    std::int32_t PassThroughC() override;
    std::int32_t PassThroughD() override;
    std::int32_t PassThroughE() override;

private:
    LazyChild<CMCDDbRequestParameters> m_parameters;
    CDataMediator* m_mediator = nullptr;
};

#endif
