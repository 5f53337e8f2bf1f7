/*
 * Checks how errors are built, copied and raised: a record holds code, descriptions, severity and
 * vendor data, an exception holds a record, and a raised exception also carries its kind and the
 * text of the place that failed. The typed suite runs one copy, move and assignment test over the
 * derived exception types. The later tests go through RaiseError and Guarded, where a code, a kind
 * and an ErrorSite come together, and read the result back with Capture or EXPECT_MCD_ERROR.
 */
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "support/ErrorExpect.h"
#include "system/ErrorRaise.h"

using asam::CMCDError;
using asam::CMCDException;

TEST(Errors, DefaultRecordAndObjectTypes)
{
    CMCDError error;
    EXPECT_EQ(error.GetCode(), 0u);
    EXPECT_EQ(error.GetSeverity(), 0u);
    EXPECT_EQ(error.GetVendorCode(), 0u);
    EXPECT_EQ(error.GetCodeDescription(), "");
    EXPECT_EQ(error.GetVendorCodeDescription(), "");
    EXPECT_EQ(error.GetObjectType(), 1042u);
    EXPECT_EQ(CMCDException().GetObjectType(), 1043u);
}

TEST(Errors, ChangingTheRecordThroughGetErrorSticks)
{
    // GetError hands out a pointer to the exception's own record, so assigning through it replaces
    // the whole record. The code goes from 0xC020 to 0xC01F; had GetError answered a copy, the old
    // code would still be read below.
    CMCDException exception(CMCDError(asam::mcd::eRT_NAME_NOT_FOUND, "a", asam::mcd::eSEV_ERROR, 7, "b"));
    *exception.GetError() = CMCDError(asam::mcd::eRT_INDEX_OUT_OF_RANGE, "c", asam::mcd::eSEV_ERROR, 0, "");
    EXPECT_EQ(exception.GetError()->GetCode(), 0xC01Fu);
    EXPECT_EQ(exception.GetError()->GetCodeDescription(), "c");
}

template <class Derived>
class DerivedExceptions : public ::testing::Test {};
typedef ::testing::Types<asam::CMCDDatabaseException, asam::CMCDParameterizationException,
                         asam::CMCDProgramViolationException, asam::CMCDSystemException,
                         asam::CMCDCommunicationException, asam::CMCDShareException, asam::MCDJobException>
    DerivedKinds;
// The test body is compiled once for each type in DerivedKinds, so a derived exception added to
// that list must support the same constructors and assignments.
TYPED_TEST_SUITE(DerivedExceptions, DerivedKinds);

// Records "first" and "second" differ in every field but the severity, so whichever field is read
// tells which record arrived.
TYPED_TEST(DerivedExceptions, CopyMoveAndAssignCarryTheRecord)
{
    CMCDError first(asam::mcd::eRT_NAME_NOT_FOUND, "first", asam::mcd::eSEV_ERROR, 1, "v1");
    CMCDError second(asam::mcd::eDB_OBJECT_NOT_FOUND, "second", asam::mcd::eSEV_ERROR, 2, "v2");
    TypeParam original(first);
    TypeParam copied(original);
    EXPECT_EQ(copied.GetError()->GetCodeDescription(), "first");
    // After this line copied is only left to be destroyed; its record is read from moved.
    TypeParam moved(std::move(copied));
    EXPECT_EQ(moved.GetError()->GetVendorCode(), 1u);
    TypeParam target(second);
    target = original;
    EXPECT_EQ(target.GetError()->GetCode(), 0xC020u);
    TypeParam other(second);
    target = std::move(other);
    EXPECT_EQ(target.GetError()->GetVendorCodeDescription(), "v2");
    // The target was assigned from original and then overwritten with "second". If that assignment
    // had written through a record shared with original, "second" would show up here.
    EXPECT_EQ(original.GetError()->GetCodeDescription(), "first");
}

// Stand-ins named like system classes, in namespaces of their own so that they are not them.
namespace outer {
class CMCDDbProjectDescriptions {
public:
    virtual ~CMCDDbProjectDescriptions() = default;
};
}  // namespace outer
namespace inner {
class CMCDDbLocation {
public:
    virtual ~CMCDDbLocation() = default;
};
class Plain {
public:
    virtual ~Plain() = default;
};
}  // namespace inner

TEST(Errors, LocationTextsFromDynamicTypes)
{
    outer::CMCDDbProjectDescriptions descriptions;
    inner::CMCDDbLocation location;
    inner::Plain plain;
    // The objects are polymorphic, so typeid gives the class of the object itself. The expected
    // text has neither the namespace nor the leading C: outer::CMCDDbProjectDescriptions becomes
    // MCDDbProjectDescriptions.
    EXPECT_EQ(MakeErrorStructName(typeid(descriptions), "::GetItemByIndex"),
              "MCDDbProjectDescriptions::GetItemByIndex");
    EXPECT_EQ(ErrorSite(location, "::GetItemByName").Text(), "MCDDbLocation::GetItemByName");
    // A class name without the CMCD beginning loses only its namespace. A site built from one
    // plain text, as in the next check, is taken over unchanged.
    EXPECT_EQ(ErrorSite(plain, "::GetCount").Text(), "Plain::GetCount");
    EXPECT_EQ(ErrorSite("MCDSystem::SelectProjectByName").Text(), "MCDSystem::SelectProjectByName");
}

TEST(Errors, RaisedErrorCarriesRecordAndBothAttachments)
{
    // The descriptions are compared letter by letter, odd spellings included, so correcting a word
    // here alone makes the test fail.
    const struct {
        asam::mcd::MCDErrorCodes code;
        const char* description;
    } table[] = {
        {asam::mcd::eDB_CONSISTENCY_CHECK_FAILED,
         "The consitency check of the data base failed. This check is made when selecting a project,loading a "
         "new EcuMem or when get addtional EcuMems."},
        {asam::mcd::eRT_NAME_NOT_FOUND, "Object with name not found"},
        {asam::mcd::eDB_INTERFACE_REMOVED,
         "Indicates, that the used interface is removed from the server by the master-client."},
        {asam::mcd::eRT_INTERFACE_REMOVED,
         "Indicates, that the used interface is removed from the server by the master-client."},
        {asam::mcd::eDB_OBJECT_LOCKED,
         "method not allowed, the access to the object is locked by an other client or already locked by this "
         "client."},
        {asam::mcd::eDB_DATATYPE_NOT_SUPPORTED, "The Method is not supported for the parameter's data type."},
        {asam::mcd::eDB_NOT_NUMERICAL, "The parameter is not a numerical value."},
    };
    for (const auto& row : table) {
        testsupport::RaisedError raised = testsupport::Capture(
            [&] { RaiseError(row.code, mcderr::kDatabase, ErrorSite("MCDDbLocation::GetDbTables")); });
        EXPECT_TRUE(raised.raised);
        EXPECT_EQ(raised.code, static_cast<std::uint32_t>(row.code));
        EXPECT_EQ(raised.description, row.description);
        // Severity 0x803 is expected for each code in the table, since RaiseError is given no
        // severity by its caller.
        EXPECT_EQ(raised.severity, 0x803u);
        EXPECT_EQ(raised.kind, "DatabaseException");
        EXPECT_EQ(raised.location, "MCDDbLocation::GetDbTables");
    }
}

TEST(Errors, GuardedTurnsAnyFailureIntoTheOperationsError)
{
    // One site is shared by several calls below, so Guarded must leave it usable after a failure.
    auto site = ErrorSite("MCDSystem::SelectProjectByName");
    // The thrown types here are a Failure and then a bare std::string, which is no std::exception;
    // both must come out as code 0xC020 with the kind and site given to Guarded.
    EXPECT_MCD_ERROR(Guarded(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kParameterization, site,
                             [] { throw mcderr::Failure(); }),
                     0xC020, "ParameterizationException", "MCDSystem::SelectProjectByName");
    EXPECT_MCD_ERROR(Guarded(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kParameterization, site,
                             [] { throw std::string("text"); }),
                     0xC020, "ParameterizationException", "MCDSystem::SelectProjectByName");
    // A standard error raised inside becomes the outer operation's error.
    EXPECT_MCD_ERROR(Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase,
                             ErrorSite("MCDProject::GetDbProject"),
                             [&] { RaiseError(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kPlain, site); }),
                     0xE017, "DatabaseException", "MCDProject::GetDbProject");
    // Without a failure Guarded passes the callable's result through, here the int 42.
    EXPECT_EQ(Guarded(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kPlain, site, [] { return 42; }), 42);
}
