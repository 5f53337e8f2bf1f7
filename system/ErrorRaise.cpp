/*
 * Builds the system's standard errors from a code, a kind text and a location. RaiseError looks up
 * the description, asks the ErrorSite for its text and throws one exception carrying all of it.
 * The C++ type thrown is the same for every kind, so a handler tells kinds apart by the attached
 * text, not by its catch clause.
 */
#include "system/ErrorRaise.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include <boost/exception/exception.hpp>

namespace mcderr {
const char* const kDatabase = "DatabaseException";
const char* const kParameterization = "ParameterizationException";
const char* const kProgramViolation = "ProgramViolationException";
const char* const kPlain = "Exception";
}  // namespace mcderr

std::string MakeErrorStructName(const std::type_info& type, const std::string& operation)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. When
    // demangling fails, the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // Cutting at the last "::" drops all enclosing scopes. For CMCDResult and "::GetResponses"
    // there is no scope to cut, the leading C goes, and the result is "MCDResult::GetResponses".
    std::string::size_type scope = name.rfind("::");
    if (scope != std::string::npos)
        name.erase(0, scope + 2);
    if (!name.empty() && name[0] == 'C')
        name.erase(0, 1);
    return name + operation;
}

std::string ErrorSite::Text() const
{
    // A site built from an object has a type and gets its name composed only here, when an error
    // is really raised; a site built from a fixed text has none.
    if (m_type)
        return MakeErrorStructName(*m_type, m_operation);
    return m_fixed ? m_fixed : "";
}

const char* ErrorDescription(asam::mcd::MCDErrorCodes code)
{
    using namespace asam::mcd;
    switch (code) {
    case eRT_INVALID_TYPE: return "invalid type of input parameter.";
    case eRT_INTERFACE_REMOVED:
    case eDB_INTERFACE_REMOVED:
        return "Indicates, that the used interface is removed from the server by the master-client.";
    case eRT_PARAMETER_OUT_OF_RANGE: return "parameter out of range.";
    case eRT_INDEX_OUT_OF_RANGE: return "Index Parameter not inside available range";
    case eRT_NAME_NOT_FOUND: return "Object with name not found";
    case eRT_CONSTANT_VALUE:
        return "Indicates that a CODED-CONST, PHYS-CONST, or RESERVED parameter can not change the value.";
    case eDB_METHOD_NOT_SUPPORTED:
    case eDB_DATATYPE_NOT_SUPPORTED:
        return "The Method is not supported for the parameter's data type.";
    case eDB_OBJECT_LOCKED:
        return "method not allowed, the access to the object is locked by an other client or already "
               "locked by this client.";
    case eDB_VALUE_NOT_COMPLETE:
        return "The value cannot be determined completely, e.g. because no value has been set.";
    case eDB_NOT_TEXTTABLE: return "Indicates that this data base parameter is not of type eTEXTTABLE.";
    case eDB_INFORMATION_NOT_AVAILABLE: return "Information not available in Db.";
    case eDB_OBJECT_NOT_FOUND:
        return "Object not found in data base. The vendor specific part contains detailed information "
               "about the error.";
    case eDB_NO_MIN_MAX: return "There is no minimum or maximum value available.";
    case eDB_NO_DEFAULT_VALUE: return "There is no default value available.";
    case eDB_CONSISTENCY_CHECK_FAILED:
        return "The consitency check of the data base failed. This check is made when selecting a "
               "project,loading a new EcuMem or when get addtional EcuMems.";
    case eDB_NOT_NUMERICAL: return "The parameter is not a numerical value.";
    }
    // Codes without a case above get an empty description; the error is still raised with its
    // code.
    return "";
}

void RaiseError(asam::mcd::MCDErrorCodes code, const char* kind, const ErrorSite& site)
{
    asam::CMCDError error(code, ErrorDescription(code), asam::mcd::eSEV_ERROR, 0, std::string());
    // The injector derives from both CMCDException and boost::exception: handlers for
    // CMCDException catch it, and the two texts can be attached before the throw.
    boost::exception_detail::error_info_injector<asam::CMCDException> raised{asam::CMCDException(error)};
    raised << asam::ErrorStructInfo(site.Text()) << asam::ErrorTypeInfo(kind);
    throw raised;
}
