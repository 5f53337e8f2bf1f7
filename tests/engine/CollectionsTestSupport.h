// Helpers of the tests of a location's further collections (audiences, data primitives,
// functional classes, state charts, fault memories, tables, protocol parameters): the project of
// the engine-collections fixture and the second names of a list.
#ifndef MCD_TESTS_ENGINE_COLLECTIONSTESTSUPPORT_H
#define MCD_TESTS_ENGINE_COLLECTIONSTESTSUPPORT_H

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/LayerCollections.h"
#include "engine/OdxDatabase.h"
#include "engine/OdxXml.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/MessagesTestSupport.h"

namespace enginetest {

inline std::vector<std::string> SecondNames(OdxNamedList* list)
{
    if (!list)
        return {};
    std::vector<EngineNameSlot> slots(list->GetCount());
    list->GetSecondNames(slots.data());
    return std::vector<std::string>(slots.begin(), slots.end());
}

// The engine-collections fixture (layers, COMPARAM-SPEC and COMPARAM-SUBSET in one PDX)
// opened as project "Engines".
class CollectionsProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        store.AddPdx("Engines", {{"engine-collections.odx-d", testsupport::DataFile("engine-collections.odx-d")},
                                 {"engine-collections.odx-c", testsupport::DataFile("engine-collections.odx-c")},
                                 {"engine-collections.odx-cs", testsupport::DataFile("engine-collections.odx-cs")}});
        ASSERT_EQ(0, service->OpenProject("Engines"));
    }

    engine::LoadedProject& Project() const { return *service.Engine().Project(); }
    const engine::DiagLayer& Layer(const std::string& name) const
    {
        const engine::DiagLayer* layer = service.Database().FindLayer(name);
        if (!layer)
            throw std::runtime_error("no layer " + name);  // fails the test
        return *layer;
    }
    // The element of that ID in the fixture.
    const engine::XmlNode* Node(const std::string& id) const
    {
        const engine::XmlNode* node = service.Database().Ids().Find(id, std::string(), nullptr);
        if (!node)
            throw std::runtime_error("no element " + id);
        return node;
    }

    ProjectStore store;
    Service service;
};

}  // namespace enginetest

#endif
