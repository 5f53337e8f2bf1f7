// The project's element cache: one element per (kind, key pair) for the project's life, however
// many it holds and whether the second key is a node or not, and nothing kept for a pair
// answered null.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/LoadedProject.h"
#include "engine/OdxDocument.h"

namespace {

struct Counted {
    explicit Counted(int* alive) : alive(alive) { ++*alive; }
    ~Counted() { --*alive; }
    int* alive;
};
struct OtherKind : Counted {
    using Counted::Counted;
};

TEST(ElementCache, KeepsOneElementPerKindAndKeysThroughGrowthAndOwnsThem)
{
    int alive = 0;
    {
        engine::LoadedProject project("P", {});
        // Keys as the engine gives them: layers and nodes close together in memory.
        std::vector<char> layers(4), nodes(5000);
        std::vector<Counted*> first;
        int made = 0;
        for (char& layer : layers)
            for (char& node : nodes)
                first.push_back(project.ElementFor<Counted>(&layer, &node, [&] {
                    ++made;
                    return project.Store().New<Counted>(&alive);
                }));
        // The same pairs under another kind are other elements; a null second key is a key.
        OtherKind* other = project.ElementFor<OtherKind>(&layers[0], &nodes[0],
                                                         [&] { return project.Store().New<OtherKind>(&alive); });
        Counted* byLayer = project.ElementFor<Counted>(&layers[0], nullptr,
                                                       [&] { return project.Store().New<Counted>(&alive); });
        EXPECT_NE(static_cast<Counted*>(other), first[0]);
        EXPECT_NE(byLayer, first[0]);
        EXPECT_EQ(static_cast<int>(layers.size() * nodes.size()), made);

        std::size_t i = 0;
        for (char& layer : layers)
            for (char& node : nodes) {
                Counted* again = project.ElementFor<Counted>(&layer, &node, [&] {
                    ADD_FAILURE() << "made again";
                    return project.Store().New<Counted>(&alive);
                });
                ASSERT_EQ(first[i++], again);
            }
        EXPECT_EQ(other, project.ElementFor<OtherKind>(&layers[0], &nodes[0], [] { return nullptr; }));
        EXPECT_EQ(made + 2, alive);
    }
    EXPECT_EQ(0, alive);
}

TEST(ElementCache, KeepsOneElementPerKindAndKeysWhenTheSecondKeyIsANodeOfManyLayers)
{
    int alive = 0;
    {
        engine::LoadedProject project("P", {});
        // More layers than a node keeps on its own list: the rest go to the table.
        std::vector<char> layers(9);
        std::string text = "<PARAMS>";
        for (int n = 0; n < 300; ++n)
            text += "<PARAM/>";
        const std::unique_ptr<engine::XmlDocument> document = engine::ParseXml(text + "</PARAMS>", "p");
        std::vector<const engine::XmlNode*> nodes;
        for (const engine::XmlNode* node = document->RootElement()->FirstChildElement(); node;
             node = node->NextSiblingElement())
            nodes.push_back(node);
        const auto make = [&] { return project.Store().New<Counted>(&alive); };
        std::vector<Counted*> first;
        for (char& layer : layers)
            for (const engine::XmlNode* key : nodes) {
                first.push_back(project.ElementFor<Counted>(&layer, key, make));
                project.ElementFor<OtherKind>(&layer, key, [&] { return project.Store().New<OtherKind>(&alive); });
            }
        EXPECT_EQ(static_cast<int>(2 * layers.size() * nodes.size()), alive);
        std::size_t i = 0;
        for (char& layer : layers)
            for (const engine::XmlNode* key : nodes) {
                ASSERT_EQ(first[i++], project.ElementFor<Counted>(&layer, key, [] { return nullptr; }));
            }
        // A null answer on a node keeps nothing and is asked again.
        const engine::XmlNode* key = nodes[0];
        EXPECT_EQ(nullptr, project.ElementFor<int>(&layers[0], key, [] { return engine::ElementStore::Ptr<int>(); }));
        EXPECT_NE(nullptr, project.ElementFor<int>(&layers[0], key, [&] { return project.Store().New<int>(1); }));
    }
    EXPECT_EQ(0, alive);
}

TEST(ElementCache, APairAnsweredNullIsAskedAgain)
{
    engine::LoadedProject project("P", {});
    int asked = 0;
    const char key = 0;
    auto none = [&] {
        ++asked;
        return engine::ElementStore::Ptr<int>();
    };
    EXPECT_EQ(nullptr, project.ElementFor<int>(&key, &key, none));
    EXPECT_EQ(nullptr, project.ElementFor<int>(&key, &key, none));
    EXPECT_EQ(2, asked);
    int* made = project.ElementFor<int>(&key, &key, [&] { return project.Store().New<int>(7); });
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(made, project.ElementFor<int>(&key, &key, none));
    EXPECT_EQ(2, asked);
}

}  // namespace
