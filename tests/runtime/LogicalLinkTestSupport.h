// Shared by the tests of runtime links, primitives and responses: a table of calls with the
// standard error each must raise, the registry records of runtime objects, and counting the
// lines of a log.
#ifndef MCD_TESTS_RUNTIME_LOGICALLINKTESTSUPPORT_H
#define MCD_TESTS_RUNTIME_LOGICALLINKTESTSUPPORT_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ErrorExpect.h"
#include "system/FreeHelper.h"

namespace runtimetest {

struct ErrorCase {
    const char* what;
    std::function<void()> call;
    std::uint32_t code;
    std::string kind, location;
};

// Each call raises its error with severity 0x803.
inline void ExpectErrors(const std::vector<ErrorCase>& cases)
{
    for (const ErrorCase& c : cases) {
        testsupport::RaisedError raised = testsupport::Capture(c.call);
        EXPECT_TRUE(raised.raised) << c.what;
        EXPECT_EQ(raised.code, c.code) << c.what;
        EXPECT_EQ(raised.kind, c.kind) << c.what;
        EXPECT_EQ(raised.location, c.location) << c.what;
        EXPECT_EQ(raised.severity, 0x803u) << c.what;
    }
}

// A registry record of a runtime object: identifier 0, and a list holding the runtime name.
inline void ExpectUseRecord(const ASAM_MCD_Memory& record, std::int32_t kind, const asam::IMCDObject* object,
                            const std::string& runtimeName, const std::string& dbShortName)
{
    EXPECT_EQ(record.id, 0);
    EXPECT_EQ(record.kind, kind);
    EXPECT_EQ(record.object, object);
    EXPECT_EQ(record.runtimeName, runtimeName);
    EXPECT_EQ(record.dbShortName, dbShortName);
    EXPECT_EQ(record.names, std::vector<std::string>{runtimeName});
}

inline std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace runtimetest

#endif
