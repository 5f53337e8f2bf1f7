/*
 * Implements the error record and the exceptions that carry it. A CMCDException holds its
 * CMCDError by value, and GetError gives access to that record in place. The derived exceptions
 * add no data here: one macro writes their constructors, assignments and destructor, all of them
 * working through the base's record. RaiseError builds a CMCDError first and wraps it in a
 * CMCDException.
 */
#include "interface/MCDException.h"

#include <utility>

namespace asam {

// The empty record: code 0, no severity and empty texts. A default-constructed CMCDException
// carries this one.
CMCDError::CMCDError()
    : m_code(static_cast<mcd::MCDErrorCodes>(0)), m_severity(mcd::eSEV_NONE), m_vendorCode(0)
{
}

// The texts are taken by value and moved into the members, so a caller's temporary is not copied
// again.
CMCDError::CMCDError(mcd::MCDErrorCodes code, std::string codeDescription, mcd::MCDSeverity severity,
                     std::uint32_t vendorCode, std::string vendorCodeDescription)
    : m_code(code),
      m_codeDescription(std::move(codeDescription)),
      m_severity(severity),
      m_vendorCode(vendorCode),
      m_vendorCodeDescription(std::move(vendorCodeDescription))
{
}

CMCDError::CMCDError(const CMCDError& other) = default;
CMCDError& CMCDError::operator=(const CMCDError& other) = default;
CMCDError::~CMCDError() = default;

mcd::MCDErrorCodes CMCDError::GetCode() const { return m_code; }
std::string CMCDError::GetCodeDescription() const { return m_codeDescription; }
mcd::MCDSeverity CMCDError::GetSeverity() const { return m_severity; }
std::uint32_t CMCDError::GetVendorCode() const { return m_vendorCode; }
std::string CMCDError::GetVendorCodeDescription() const { return m_vendorCodeDescription; }
mcd::MCDObjectType CMCDError::GetObjectType() const { return mcd::eMCDERROR; }

CMCDException::CMCDException() = default;
CMCDException::CMCDException(CMCDError error) : m_error(std::move(error)) {}
CMCDException::CMCDException(const CMCDException& other) = default;
CMCDException& CMCDException::operator=(const CMCDException& other) = default;
CMCDException::~CMCDException() = default;

// Points into the exception itself: it is valid only while that object lives, and writing through
// it changes the record the exception carries. A copy of the exception has a record of its own.
CMCDError* CMCDException::GetError() { return &m_error; }
mcd::MCDObjectType CMCDException::GetObjectType() const { return mcd::eMCDEXCEPTION; }

// Copies and moves of the derived classes carry the record of the other object's base;
// assignments change only this object's record.
#define MCD_DERIVED_EXCEPTION_BODY(Name)                                                     \
    Name::Name(CMCDError error) : CMCDException(std::move(error)) {}                        \
    Name::Name(const Name& other)                                                           \
        : CMCDException(*const_cast<Name&>(other).GetError()) {}                            \
    Name::Name(Name&& other) : CMCDException(*other.GetError()) {}                          \
    Name& Name::operator=(const Name& other)                                                \
    {                                                                                       \
        *GetError() = *const_cast<Name&>(other).GetError();                                 \
        return *this;                                                                       \
    }                                                                                       \
    Name& Name::operator=(Name&& other)                                                     \
    {                                                                                       \
        *GetError() = *other.GetError();                                                    \
        return *this;                                                                       \
    }                                                                                       \
    Name::~Name() = default;

// GetError is not const, so the copy operations cast constness away just to read the record. The
// move operations pass it on as an lvalue, which copies it and leaves the source exception with
// its record intact.
MCD_DERIVED_EXCEPTION_BODY(CMCDDatabaseException)
MCD_DERIVED_EXCEPTION_BODY(CMCDParameterizationException)
MCD_DERIVED_EXCEPTION_BODY(CMCDProgramViolationException)
MCD_DERIVED_EXCEPTION_BODY(CMCDSystemException)
MCD_DERIVED_EXCEPTION_BODY(CMCDCommunicationException)
MCD_DERIVED_EXCEPTION_BODY(CMCDShareException)
MCD_DERIVED_EXCEPTION_BODY(MCDJobException)

}  // namespace asam
