// The error record and the exception classes through which every failure reaches the client.
// A raised error is an `asam::CMCDException` that also carries two Boost.Exception texts:
// the kind under `asam::_error_type` and the failing operation under `asam::_error_struct`.
#ifndef MCD_INTERFACE_MCDEXCEPTION_H
#define MCD_INTERFACE_MCDEXCEPTION_H

#include <cstdint>
#include <exception>
#include <string>

#include <boost/exception/get_error_info.hpp>
#include <boost/exception/info.hpp>
#include <boost/exception/exception.hpp>

#include "MCDExport.h"
#include "MCDTypes.h"

namespace asam {

// Tags of the two attached texts.
struct _error_type;
struct _error_struct;
typedef boost::error_info<_error_type, std::string> ErrorTypeInfo;
typedef boost::error_info<_error_struct, std::string> ErrorStructInfo;

class MCD_EXPORT CMCDError {
public:
    CMCDError();
    CMCDError(mcd::MCDErrorCodes code, std::string codeDescription, mcd::MCDSeverity severity,
              std::uint32_t vendorCode, std::string vendorCodeDescription);
    CMCDError(const CMCDError& other);
    CMCDError& operator=(const CMCDError& other);
    virtual ~CMCDError();

    mcd::MCDErrorCodes GetCode() const;
    std::string GetCodeDescription() const;
    mcd::MCDSeverity GetSeverity() const;
    std::uint32_t GetVendorCode() const;
    std::string GetVendorCodeDescription() const;
    mcd::MCDObjectType GetObjectType() const;

private:
    mcd::MCDErrorCodes m_code;
    std::string m_codeDescription;
    mcd::MCDSeverity m_severity;
    std::uint32_t m_vendorCode;
    std::string m_vendorCodeDescription;
};

class MCD_EXPORT CMCDException {
public:
    CMCDException();
    explicit CMCDException(CMCDError error);
    CMCDException(const CMCDException& other);
    CMCDException& operator=(const CMCDException& other);
    virtual ~CMCDException();

    // The held record; the caller may read and change it.
    CMCDError* GetError();
    mcd::MCDObjectType GetObjectType() const;

private:
    CMCDError m_error;
};

#define MCD_DERIVED_EXCEPTION(Name)                         \
    class MCD_EXPORT Name : public virtual CMCDException {  \
    public:                                                 \
        explicit Name(CMCDError error);                     \
        Name(const Name& other);                            \
        Name(Name&& other);                                 \
        Name& operator=(const Name& other);                 \
        Name& operator=(Name&& other);                      \
        virtual ~Name();                                    \
    };

MCD_DERIVED_EXCEPTION(CMCDDatabaseException)
MCD_DERIVED_EXCEPTION(CMCDParameterizationException)
MCD_DERIVED_EXCEPTION(CMCDProgramViolationException)
MCD_DERIVED_EXCEPTION(CMCDSystemException)
MCD_DERIVED_EXCEPTION(CMCDCommunicationException)
MCD_DERIVED_EXCEPTION(CMCDShareException)
MCD_DERIVED_EXCEPTION(MCDJobException)

#undef MCD_DERIVED_EXCEPTION

// Carries a failure of the ODX engine out of project selection; its one attachment,
// under `_error_struct`, is the engine's message.
struct CMCDSampleException : virtual std::exception, virtual boost::exception {
    CMCDSampleException() = default;
    CMCDSampleException(const CMCDSampleException& other) = default;
};

}  // namespace asam

#endif
