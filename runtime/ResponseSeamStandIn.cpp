// Weak stand-ins for the response-parameter decoding and the response PDU assembly, which are
// built elsewhere: a response without them decodes into no parameters. Removed when they land.
#include <string>

#include "coding/PduTextBuilder.h"
#include "runtime/ResponseParameter.h"

// A weak definition gives way to an ordinary one of the same signature at link time, without a
// duplicate symbol error. The signature must match the header exactly, or both would exist side by
// side.
__attribute__((weak)) boost::shared_ptr<CMCDResponseParameters> BuildResponseParameters(asam::IMCDDbResponse*,
                                                                                        const std::string&,
                                                                                        CDataMediator*)
{
    return {};
}

__attribute__((weak)) boost::shared_ptr<CMCDResponseParameters> DecodeResponseParameters(asam::IMCDDbResponse*,
                                                                                         const std::string&,
                                                                                         const std::string&,
                                                                                         CDataMediator*)
{
    // Null is also how the header reports a decoding that could not be set up, so callers need no
    // special case.
    return {};
}

// Has nothing to drop, since the functions here file nothing with the mediator.
__attribute__((weak)) void ReleaseResponseKey(CDataMediator*, const std::string&) noexcept {}

__attribute__((weak)) asam::IMCDResponseParameters* ResponseParametersInterface(CMCDResponseParameters*)
{
    return nullptr;
}

__attribute__((weak)) bool ResponseParametersHaveError(CMCDResponseParameters* parameters) noexcept
{
    // Keeps the rule that a null collection is in error.
    return parameters == nullptr;
}

__attribute__((weak)) std::uint32_t ResponseParametersBitLength(CMCDResponseParameters*) noexcept { return 0; }

__attribute__((weak)) std::string CPduTextBuilder::BuildFromResponseParameters(IPduTextParameters&)
{
    // Marks the builder as failed, so the empty text is not mistaken for a result.
    m_failed = true;
    return std::string();
}
