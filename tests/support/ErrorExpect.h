// Checks on raised errors: code, kind and location, with the standard record around them.
#ifndef MCD_TESTS_SUPPORT_ERROREXPECT_H
#define MCD_TESTS_SUPPORT_ERROREXPECT_H

#include <functional>
#include <string>

#include <boost/exception/get_error_info.hpp>
#include <gtest/gtest.h>

#include "interface/MCDException.h"

namespace testsupport {

// Turns a raised error into plain values that a test can compare after the exception is gone.
// Capture runs a call and copies code, severity, texts, kind and location into this record, and
// EXPECT_MCD_ERROR checks that record field by field. If nothing is raised, the record keeps its
// defaults, so raised is what tells that from an error with code 0.
struct RaisedError {
    bool raised = false;
    std::uint32_t code = 0;
    std::uint32_t severity = 0;
    std::uint32_t vendorCode = 0;
    std::string description;
    std::string vendorDescription;
    std::string kind;      // "<none>" when not attached
    std::string location;  // "<none>" when not attached
};

inline RaisedError Capture(const std::function<void()>& call)
{
    RaisedError result;
    try {
        call();
    } catch (asam::CMCDException& failure) {
        result.raised = true;
        result.code = failure.GetError()->GetCode();
        result.severity = failure.GetError()->GetSeverity();
        result.vendorCode = failure.GetError()->GetVendorCode();
        result.description = failure.GetError()->GetCodeDescription();
        result.vendorDescription = failure.GetError()->GetVendorCodeDescription();
        auto* attached = dynamic_cast<boost::exception*>(&failure);
        const std::string* kind = attached ? boost::get_error_info<asam::ErrorTypeInfo>(*attached) : nullptr;
        const std::string* where = attached ? boost::get_error_info<asam::ErrorStructInfo>(*attached) : nullptr;
        // The strings are copied because the pointers lead into the exception object, which does
        // not outlive the handler.
        result.kind = kind ? *kind : "<none>";
        result.location = where ? *where : "<none>";
    }
    return result;
}

}  // namespace testsupport

// The call raises the standard error: code, kind, location, severity 0x803, vendor code 0.
#define EXPECT_MCD_ERROR(call, expectedCode, expectedKind, expectedLocation)                  \
    do {                                                                                      \
        testsupport::RaisedError raised_ = testsupport::Capture([&] { (void)(call); });       \
        EXPECT_TRUE(raised_.raised) << #call " raised nothing";                              \
        EXPECT_EQ(raised_.code, static_cast<std::uint32_t>(expectedCode)) << #call;           \
        EXPECT_EQ(raised_.kind, expectedKind) << #call;                                       \
        EXPECT_EQ(raised_.location, expectedLocation) << #call;                               \
        EXPECT_EQ(raised_.severity, 0x803u) << #call;                                         \
        EXPECT_EQ(raised_.vendorCode, 0u) << #call;                                           \
        EXPECT_EQ(raised_.vendorDescription, "") << #call;                                    \
        EXPECT_FALSE(raised_.description.empty()) << #call;                                   \
    } while (0)

#endif
