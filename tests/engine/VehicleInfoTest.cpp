// The vehicle-information list: the VEHICLE-INFORMATIONs of the data with their logical links,
// or one vehicle information named after the project with a logical link per layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LogicalLinkElement.h"
#include "engine/OdxDatabase.h"
#include "tests/engine/EngineTestSupport.h"

using enginetest::Container;
using enginetest::Contains;
using enginetest::Description;
using enginetest::LongName;
using enginetest::Names;
using enginetest::ProjectStore;
using enginetest::Service;
using enginetest::ShortName;

namespace {

// Opens projects with and without vehicle informations in their data and follows the list from the
// service to a vehicle information, its logical links and the layer each link leads to. Link casts
// an element of the list to the engine's own link class, because the tests read the layer from
// there. LocationName builds on it and gives the layer's name as text. The list is null until a
// project is open, so the other tests open one first; those on real vehicle data share the
// DataVehicleInformations fixture for that.
const engine::LogicalLinkElement* Link(OdxNamedList* links, const std::string& name)
{
    return dynamic_cast<const engine::LogicalLinkElement*>(links->GetItemByName(name));
}

// Keeps two misses apart in the failure text: "<no link>" when the list has no such link, "<no
// location>" when the link exists but leads to no layer.
std::string LocationName(OdxNamedList* links, const std::string& name)
{
    const engine::LogicalLinkElement* link = Link(links, name);
    if (!link)
        return "<no link>";
    return link->Location() ? link->Location()->ShortName() : "<no location>";
}

TEST(VehicleInfo, NoneBeforeAProjectIsOpen)
{
    Service service;
    EXPECT_EQ(nullptr, service->GetVehicleInformationList());
}

TEST(VehicleInfo, WithoutVehicleInformationsOneIsMadeWithALinkPerVariantAndFunctionalGroup)
{
    ProjectStore store;
    // Only layers are in this project, so the vehicle information has to be made. It takes the
    // project's name as it is, with the space.
    store.AddFile("Door Project", ".odx-d", testsupport::DataFile("engine-layers.odx-d"));
    Service service;
    ASSERT_EQ(0, service->OpenProject("Door Project"));

    OdxNamedList* informations = service->GetVehicleInformationList();
    ASSERT_NE(nullptr, informations);
    EXPECT_EQ(informations, service->GetVehicleInformationList());
    EXPECT_EQ((std::vector<std::string>{"Door Project"}), Names(informations));
    auto* information = OdxKind<OdxVehicleInfoElement>(informations->GetItemByName("Door Project"));
    ASSERT_NE(nullptr, information);
    EXPECT_EQ("Door Project", ShortName(information));
    // A made vehicle information has no texts beyond its name; both answer with an empty text.
    EXPECT_EQ("", LongName(information));
    EXPECT_EQ("", Description(information));

    OdxNamedList* links = information->GetLogicalLinkList();
    ASSERT_NE(nullptr, links);
    EXPECT_EQ(links, information->GetLogicalLinkList());
    // Protocols and ECU shared data get no link.
    EXPECT_EQ((std::vector<std::string>{"LL_FG_Body", "LL_BV_Door", "LL_EV_DoorA", "LL_EV_DoorB"}), Names(links));
    // A made link is named "LL_" plus the short name of its layer, so FG_Body gives LL_FG_Body,
    // and it must lead back to that layer.
    for (const char* layer : {"FG_Body", "BV_Door", "EV_DoorA", "EV_DoorB"}) {
        const std::string name = std::string("LL_") + layer;
        EXPECT_EQ(layer, LocationName(links, name));
        OdxElement* item = links->GetItemByName(name);
        ASSERT_NE(nullptr, OdxKind<OdxLogicalLinkElement>(item));
        EXPECT_EQ(item, links->GetItemByName(name));
        EXPECT_EQ(name, ShortName(item));
    }
}

TEST(VehicleInfo, AProjectWithoutLayersHasAVehicleInformationWithoutLinks)
{
    ProjectStore store;
    store.AddFile("Bare", ".odx-d", Container("Bare", ""));
    Service service;
    ASSERT_EQ(0, service->OpenProject("Bare"));
    auto* information = OdxKind<OdxVehicleInfoElement>(service->GetVehicleInformationList()->GetItemByName("Bare"));
    ASSERT_NE(nullptr, information);
    // With no layer to link, the vehicle information is still made, but its link list is null, not
    // empty.
    EXPECT_EQ(nullptr, information->GetLogicalLinkList());
}

// Opens a packed project with layers and vehicle informations. A failed assertion in SetUp keeps
// GoogleTest from running the test body, so the bodies use the list without checking it again.
class DataVehicleInformations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both documents belong in one project, because the links in the second refer to layers in
        // the first.
        store.AddPdx("Fleet", {{"engine-layers.odx-d", testsupport::DataFile("engine-layers.odx-d")},
                               {"vehicle-info.odx-v", testsupport::DataFile("vehicle-info.odx-v")}});
        ASSERT_EQ(0, service->OpenProject("Fleet"));
        informations = service->GetVehicleInformationList();
        ASSERT_NE(nullptr, informations);
    }
    OdxVehicleInfoElement* Information(const std::string& name)
    {
        return OdxKind<OdxVehicleInfoElement>(informations->GetItemByName(name));
    }

    // Members are destroyed in reverse order, so the service goes before the store that holds its
    // project. The list is a plain pointer obtained from the service.
    ProjectStore store;
    Service service;
    OdxNamedList* informations = nullptr;
};

TEST_F(DataVehicleInformations, AreListedWithTheirTexts)
{
    EXPECT_EQ((std::vector<std::string>{"Sedan", "Coupe"}), Names(informations));
    ASSERT_NE(nullptr, Information("Sedan"));
    EXPECT_EQ("Sedan", ShortName(Information("Sedan")));
    EXPECT_EQ("Sedan 2024", LongName(Information("Sedan")));
    EXPECT_EQ("Four doors.", Description(Information("Sedan")));
    // Once the data has vehicle informations, none is made under the project's name.
    EXPECT_EQ(nullptr, informations->GetItemByName("Fleet"));
}

TEST_F(DataVehicleInformations, HoldTheirLogicalLinksWithTheLayerEachLeadsTo)
{
    OdxNamedList* links = Information("Sedan")->GetLogicalLinkList();
    ASSERT_NE(nullptr, links);
    // The second LL_Body is a duplicate: the first wins.
    EXPECT_EQ((std::vector<std::string>{"LL_FrontDoor", "LL_Body", "LL_Missing"}), Names(links));
    EXPECT_EQ("BV_Door", LocationName(links, "LL_FrontDoor"));  // BASE-VARIANT-REF before PROTOCOL-REF
    EXPECT_EQ("FG_Body", LocationName(links, "LL_Body"));
    // The reference of this link cannot be resolved. The link stays in the list without a layer,
    // and the log names the reference.
    EXPECT_EQ("<no location>", LocationName(links, "LL_Missing"));
    EXPECT_EQ("front door link", LongName(links->GetItemByName("LL_FrontDoor")));
    EXPECT_TRUE(Contains(store.LogText(), "unresolved reference BASE-VARIANT-REF ID-REF=\"BV.Gone\" DOCREF=\"EngineLayers\""));
    EXPECT_EQ(nullptr, Information("Coupe")->GetLogicalLinkList());
}

}  // namespace
