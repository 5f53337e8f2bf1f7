// The parameters of a runtime response: how a response builds them from its database response
// (undecoded) or decodes them from its PDU text, and how it asks them for its own error state and
// length. A response owns the collection it is handed; the collection owns its parameters, each
// parameter its children. The database objects and the data mediator are borrowed. Parameters
// withdraw from the mediator when they are destroyed, so no source or target that has gone is
// ever reached.
#ifndef MCD_RUNTIME_RESPONSEPARAMETER_H
#define MCD_RUNTIME_RESPONSEPARAMETER_H

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

class CDataMediator;
class CMCDResponseParameters;
class CMCDResponseParameter;

namespace asam {
class IMCDDbResponse;
class IMCDResponseParameters;
}  // namespace asam

// The parameters of a database response built without decoding (a response whose PDU text is
// empty): each parameter of its list, in list order, with the values the database gives. Null
// when the response has no parameter list or building fails; nothing is kept then.
boost::shared_ptr<CMCDResponseParameters> BuildResponseParameters(asam::IMCDDbResponse* dbResponse,
                                                                  const std::string& keyText,
                                                                  CDataMediator* mediator);

// The parameters of a database response decoded from a non-empty PDU text under the response's
// key text. Before decoding, the key's value table and target entries are dropped from the
// mediator; afterwards its value table is dropped again, so each parameter's own record is the
// only copy. Null when decoding cannot be set up (no parameter list): the caller keeps what it
// had. A failure inside the decoding ends it; the parameters decoded so far stay.
boost::shared_ptr<CMCDResponseParameters> DecodeResponseParameters(asam::IMCDDbResponse* dbResponse,
                                                                   const std::string& pduText,
                                                                   const std::string& keyText,
                                                                   CDataMediator* mediator);

// Drops the key's value table and target entries from the mediator; for a response that is
// destroyed or decoded again. Never throws.
void ReleaseResponseKey(CDataMediator* mediator, const std::string& keyText) noexcept;

// The collection as the client sees it; null for null.
asam::IMCDResponseParameters* ResponseParametersInterface(CMCDResponseParameters* parameters);

// True when any parameter of the collection reports HasError; a null collection is in error.
// Never throws, never changes what a parameter reports.
bool ResponseParametersHaveError(CMCDResponseParameters* parameters) noexcept;

// Sum of the parameters' bit lengths (unsigned 32-bit); 0 for null. Never throws.
std::uint32_t ResponseParametersBitLength(CMCDResponseParameters* parameters) noexcept;

#endif
