// The one exception type the ODX engine throws; its message is attached under `errorinfo_string_`.
#ifndef MCD_ENGINE_API_ODXEXCEPTION_H
#define MCD_ENGINE_API_ODXEXCEPTION_H

#include <exception>
#include <string>

#include <boost/exception/get_error_info.hpp>
#include <boost/exception/info.hpp>
#include <boost/exception/exception.hpp>

#include "OdxExport.h"

struct errorinfo_string_;
typedef boost::error_info<errorinfo_string_, std::string> ErrorInfoString;

class ODX_API CBaseException : public virtual boost::exception, public virtual std::exception {
public:
    CBaseException() = default;
    explicit CBaseException(const std::string& message) { *this << ErrorInfoString(message); }
    const char* what() const noexcept override { return "CBaseException"; }
};

// The attached message, or an empty text when there is none.
inline std::string OdxExceptionMessage(const boost::exception& e)
{
    const std::string* text = boost::get_error_info<ErrorInfoString>(e);
    return text ? *text : std::string();
}

#endif
