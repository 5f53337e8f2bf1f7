// The one way the system raises its standard errors: an `asam::CMCDException` holding the
// code, its description, severity 0x803, and the kind and location texts attached through
// Boost.Exception. `Guarded` runs an operation's work and turns whatever leaves it into the
// operation's error; inside, a specific failure is signalled by throwing a plain value.
#ifndef MCD_SYSTEM_ERRORRAISE_H
#define MCD_SYSTEM_ERRORRAISE_H

#include <string>
#include <typeinfo>

#include "interface/MCDException.h"
#include "interface/MCDTypes.h"

namespace mcderr {

extern const char* const kDatabase;          // "DatabaseException"
extern const char* const kParameterization;  // "ParameterizationException"
extern const char* const kProgramViolation;  // "ProgramViolationException"
extern const char* const kPlain;             // "Exception"

// Plain value thrown inside a guarded operation to reach its catch clause.
struct Failure {};

}  // namespace mcderr

// The class name of the type without namespace and leading C, followed by the operation
// text (which begins with "::"): "MCDDbLocation::GetItemByName".
std::string MakeErrorStructName(const std::type_info& type, const std::string& operation);

// Where an error is raised: a fixed text, or the dynamic class of an object and an operation.
class ErrorSite {
public:
    explicit ErrorSite(const char* fixed) : m_fixed(fixed) {}
    template <class Object>
    ErrorSite(const Object& object, const char* operation)
        : m_type(&typeid(object)), m_operation(operation)
    {
    }
    std::string Text() const;

private:
    const char* m_fixed = nullptr;
    const std::type_info* m_type = nullptr;
    const char* m_operation = nullptr;
};

// The English description of a code.
const char* ErrorDescription(asam::mcd::MCDErrorCodes code);

[[noreturn]] void RaiseError(asam::mcd::MCDErrorCodes code, const char* kind, const ErrorSite& site);

// Runs body; any exception leaving it is raised as (code, kind, site).
template <class Body>
auto Guarded(asam::mcd::MCDErrorCodes code, const char* kind, const ErrorSite& site, Body&& body)
    -> decltype(body())
{
    try {
        return body();
    } catch (...) {
        RaiseError(code, kind, site);
    }
}

// Runs body; any exception leaving it gives `fallback` instead (operations that never raise).
template <class T, class Body>
T OrFallback(T fallback, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

#endif
