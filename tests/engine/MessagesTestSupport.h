// Helpers of the tests of locations, primitives, requests and responses: the project of the
// engine-messages fixture (with or without its vehicle informations) and typed lookups of
// list items by name.
#ifndef MCD_TESTS_ENGINE_MESSAGESTESTSUPPORT_H
#define MCD_TESTS_ENGINE_MESSAGESTESTSUPPORT_H

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/OdxDatabase.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {

// The item of that name and kind, or null (also for a null list).
template <class Kind>
Kind* Item(OdxNamedList* list, const std::string& name)
{
    return list ? OdxKind<Kind>(list->GetItemByName(name)) : nullptr;
}

// The engine-messages fixture opened as project "Locks": made vehicle information and links
// when `withVehicles` is false, else the fixture's vehicle information "Van".
class MessagesProject : public ::testing::Test {
protected:
    void OpenMessages(bool withVehicles)
    {
        testsupport::ArchiveFiles files = {
            {"engine-messages.odx-d", testsupport::DataFile("engine-messages.odx-d")},
            {"engine-messages.odx-c", testsupport::DataFile("engine-messages.odx-c")}};
        if (withVehicles)
            files.emplace_back("engine-messages.odx-v", testsupport::DataFile("engine-messages.odx-v"));
        store.AddPdx("Locks", files);
        ASSERT_EQ(0, service->OpenProject("Locks"));
    }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenMessages(false)); }

    OdxNamedList* Links(const std::string& information = "Locks")
    {
        auto* info = Item<OdxVehicleInfoElement>(service->GetVehicleInformationList(), information);
        return info ? info->GetLogicalLinkList() : nullptr;
    }
    OdxLogicalLinkElement* Link(const std::string& name, const std::string& information = "Locks")
    {
        return Item<OdxLogicalLinkElement>(Links(information), name);
    }
    // The location of a layer, through the first made link.
    OdxLocationElement* Location(const std::string& layer)
    {
        OdxLogicalLinkElement* link = Item<OdxLogicalLinkElement>(Links(), Names(Links()).front());
        return link ? link->GetLocationByName(layer) : nullptr;
    }
    OdxDiagComPrimitiveElement* Primitive(const std::string& layer, const std::string& name)
    {
        OdxLocationElement* location = Location(layer);
        return location ? Item<OdxDiagComPrimitiveElement>(location->GetDiagComPrimitiveList(), name) : nullptr;
    }
    OdxRequestElement* Request(const std::string& layer, const std::string& service)
    {
        OdxDiagComPrimitiveElement* primitive = Primitive(layer, service);
        return primitive ? primitive->GetRequest() : nullptr;
    }
    const engine::DiagLayer& Layer(const std::string& name) const
    {
        const engine::DiagLayer* layer = service.Database().FindLayer(name);
        if (!layer)
            throw std::runtime_error("no layer " + name);  // fails the test
        return *layer;
    }

    ProjectStore store;
    Service service;
};

// The default PDU text of a request ("<no request>" for null).
inline std::string DefaultPdu(OdxRequestElement* request)
{
    if (!request)
        return "<no request>";
    ValueText pdu{};
    request->GetDefaultPdu(&pdu);
    EXPECT_EQ(1, pdu.type);
    return pdu.text;
}

}  // namespace enginetest

#endif
