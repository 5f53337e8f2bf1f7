// A project over a fixture from tests/data walked through the public interface to the runtime
// request of a service (logical link, primitive, request), and the helpers the request tests
// share: setting a value by a path of parameter names ("List/A_1"), reading the PDU and values.
#ifndef MCD_TESTS_RUNTIME_REQUESTFIXTURE_H
#define MCD_TESTS_RUNTIME_REQUESTFIXTURE_H

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DbLocation.h"
#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "interface/IMCDDiagComPrimitive.h"
#include "interface/IMCDLogicalLink.h"
#include "interface/IMCDProject.h"
#include "interface/IMCDRequest.h"
#include "runtime/DecodeFixture.h"
#include "support/SystemFixture.h"

namespace requesttest {

// Test bodies get a request from RequestFixture and pass it to the free helpers, which write
// values through Set or a whole PDU through HandIn and read the outcome back as plain strings
// through Pdu, ValueOf and Flat. OpenLink fills the fixture's three pointers, and both RequestOf
// and Mediator depend on them, so a link must be open before either is called. The strings are
// made for exact comparison: a missing PDU and an unset value each have their own visible form
// instead of raising an error.
inline LongValueText Text(const std::string& text, std::int32_t type = 0)
{
    LongValueText value;
    value.type = type;
    // The zero fill supplies the terminator, because the copy below stops one byte short of the
    // buffer. Longer text is cut there without notice.
    std::memset(value.text, 0, sizeof value.text);
    std::strncpy(value.text, text.c_str(), sizeof value.text - 1);
    return value;
}

// The parameter at the path; raises the collection's error when a name is missing.
inline asam::IMCDRequestParameter* At(asam::IMCDRequest* request, const std::string& path)
{
    asam::IMCDRequestParameters* collection = request->GetRequestParameters();
    asam::IMCDRequestParameter* parameter = nullptr;
    for (const std::string& name : decodetest::Split(path)) {
        // Reached with a null collection when the path goes on below a parameter that has no
        // children, so such a path gives null instead of an error.
        if (!collection)
            return nullptr;
        parameter = collection->GetItemByName(name);
        collection = parameter->GetParameters();
    }
    return parameter;
}

// Gives the bare hex only for type 1; anything else is wrapped as "<type:text>", so a request
// without a PDU reads "<255:>". The buffer starts as -1 and "junk", so a GetPdu that wrote nothing
// would show up as "<-1:junk>" and not pass for an empty answer.
inline std::string Pdu(asam::IMCDRequest* request, std::int32_t* type = nullptr)
{
    LongValueText pdu;
    pdu.type = -1;
    std::strcpy(pdu.text, "junk");
    request->GetPdu(&pdu);
    if (type)
        *type = pdu.type;
    return pdu.type == 1 ? std::string(pdu.text) : "<" + std::to_string(pdu.type) + ":" + pdu.text + ">";
}

// Drops the value's type and keeps the text, so a parameter not yet set reads as an empty string.
inline std::string ValueOf(asam::IMCDRequestParameter* parameter)
{
    LongValueText value;
    parameter->GetValue(&value);
    return value.text;
}

// The result of At is used directly, so the path must lead to a parameter that exists at this
// moment; children chosen by a table key exist only once the key is set.
inline void Set(asam::IMCDRequest* request, const std::string& path, const std::string& value, bool checked = true)
{
    LongValueText text = Text(value);
    if (checked)
        At(request, path)->SetValueChecked(&text);
    else
        At(request, path)->SetValue(&text);
}

// Type 3 is the one SetPdu accepts as a new text, while a PDU read back carries type 1. Passing
// another type exercises the refusal.
inline void HandIn(asam::IMCDRequest* request, const std::string& pdu, std::int32_t type = 3)
{
    LongValueText text = Text(pdu, type);
    request->SetPdu(&text);
}

// Names below the collection as "path=value", structured parameters as "path{}".
inline void Flatten(asam::IMCDRequestParameters* parameters, const std::string& prefix, std::string& out)
{
    std::vector<NameSlot> names(parameters->GetCount());
    // A structure without parameters has no buffer to offer, so the names are fetched only when
    // there is at least one.
    if (!names.empty())
        parameters->GetNames(names.data());
    for (const NameSlot& slot : names) {
        asam::IMCDRequestParameter* parameter = parameters->GetItemByName(slot);
        const std::string name = prefix + slot;
        out += out.empty() ? "" : " ";
        // A structured parameter is written before its children, whose paths repeat its name:
        // "List{} List/A_1=1 List/B_1=2".
        if (asam::IMCDRequestParameters* children = parameter->GetParameters()) {
            out += name + "{}";
            Flatten(children, name + "/", out);
        } else {
            out += name + "=" + ValueOf(parameter);
        }
    }
}

// A request without a parameter collection gives the same empty string as one whose collection is
// empty.
inline std::string Flat(asam::IMCDRequest* request)
{
    std::string out;
    if (asam::IMCDRequestParameters* parameters = request->GetRequestParameters())
        Flatten(parameters, "", out);
    return out;
}

// A project of one ODX-D file and its first vehicle's logical link, walked at run time.
class RequestFixture : public testsupport::StoreTest {
protected:
    void UseProject(const std::string& project, const std::string& dataFile, const std::string& link)
    {
        testsupport::AddProject(Store(), project, ".odx-d", testsupport::DataFile(dataFile));
        OpenLink(project, "", link);
    }
    void OpenLink(const std::string& project, const std::string& vehicle, const std::string& link)
    {
        m_project = System()->SelectProjectByName(project);
        asam::IMCDDbVehicleInformations* vehicles = m_project->GetDbProject()->GetDbVehicleInformations();
        // Collections count from 1, so index 1 is the first vehicle; an empty vehicle name asks
        // for it.
        asam::IMCDDbVehicleInformation* info =
            vehicle.empty() ? vehicles->GetItemByIndex(1) : vehicles->GetItemByName(vehicle);
        asam::IMCDDbDLogicalLink* dbLink = info->GetDbLogicalLinks()->GetItemByName(link);
        m_location = dbLink->GetDbLocation();
        m_link = m_project->GetLogicalLinks()->AddByDbObject(dbLink);
        // A failure here leaves only this function. During SetUp it also keeps the test body from
        // running, but a body that calls OpenLink itself goes on.
        ASSERT_NE(m_link, nullptr);
    }
    void SetUp() override
    {
        // The base comes first because UseProject already needs the store. Fixtures that open
        // their own projects override this and call only the base's SetUp.
        testsupport::StoreTest::SetUp();
        UseProject("Requests", "request-coding.odx-d", "LL_Requester");
    }

    // A new primitive of the service and its request.
    asam::IMCDRequest* RequestOf(const std::string& service)
    {
        asam::IMCDDbDiagComPrimitive* db = m_location->GetDbDiagComPrimitives()->GetItemByName(service);
        // Each call adds another primitive to the link, so two requests of the same service share
        // no parameters and one can be compared with the other.
        asam::IMCDDiagComPrimitive* primitive = m_link->GetDiagComPrimitives()->AddByDbObject(db);
        EXPECT_NE(primitive, nullptr);
        return primitive ? primitive->GetRequest() : nullptr;
    }

    // Needs an open link whose location is a CMCDDbLocation, since the result of the cast is used
    // at once.
    CDataMediator* Mediator() { return dynamic_cast<CMCDDbLocation*>(m_location)->Mediator(); }

    // Null until OpenLink runs and replaced by each further call; the fixture does not delete what
    // these point to.
    asam::IMCDProject* m_project = nullptr;
    asam::IMCDDbLocation* m_location = nullptr;
    asam::IMCDDLogicalLink* m_link = nullptr;
};

}  // namespace requesttest

#endif
