// The database responses of a primitive, each with its parameters: shells over an inner
// database parameter that add the length key and the constant values. The primitive owns the
// response collection; each owner keeps what it built for its life.
#ifndef MCD_DATABASE_DBRESPONSE_H
#define MCD_DATABASE_DBRESPONSE_H

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "database/DbElement.h"
#include "database/DbLazyChild.h"
#include "database/DbNamedCollection.h"
#include "database/DbParameterShell.h"
#include "interface/IMCDDbResponse.h"

class CDataMediator;
class CMCDDbResponse;
class CMCDDbResponseParameters;

class CMCDDbResponseParameter
    : public DbParameterShell<asam::IMCDDbResponseParameter, OdxResponseParameterElement,
                              asam::mcd::eMCDDBRESPONSEPARAMETER, CMCDDbResponseParameter> {
public:
    // Only for parameter type 0x7013 (else 0xE012, "ProgramViolationException"); filled on the
    // first success and kept: at most 100 entries with texts of at most 255 characters.
    const asam::A_Values* GetNrcConstValues() override;

private:
    LazyChild<asam::A_Values> m_constValues;
};

class CMCDDbResponseParameters
    : public DbOwnedCollection<asam::IMCDDbResponseParameters, asam::IMCDDbResponseParameter,
                               CMCDDbResponseParameter, asam::mcd::eMCDDBRESPONSEPARAMETERS, CMCDDbResponse,
                               CDataMediator> {};

class CMCDDbResponse : public DbElement<asam::IMCDDbResponse, OdxResponseElement, asam::mcd::eMCDDBRESPONSE> {
public:
    // Set by the collection that makes the response; handed to the response parameters.
    void SetContext(CDataMediator* mediator) { m_mediator = mediator; }

    // Built on the first call and kept; 0xE017 when the engine has no list. Takes no lock.
    asam::IMCDDbResponseParameters* GetDbResponseParameters() override;
    // Engine failures reach the caller.
    std::int32_t PassThroughA() override;
    std::int32_t PassThroughB() override;

private:
    LazyChild<CMCDDbResponseParameters> m_parameters;
    CDataMediator* m_mediator = nullptr;
};

// Layout A, built by the primitive; each response gets the data mediator.
class CMCDDbResponses
    : public DbNamedCollection<asam::IMCDDbResponses, asam::IMCDDbResponse, CMCDDbResponse,
                               asam::mcd::eMCDDBRESPONSES, CDataMediator> {};

#endif
