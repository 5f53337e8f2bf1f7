// Damaged data never crashes the engine: mutated copies of the fixtures either open, and then
// every list and layer view can be walked, or fail with a CBaseException.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/OdxDatabase.h"
#include "tests/engine/EngineTestSupport.h"

using enginetest::Names;
using enginetest::ProjectStore;
using enginetest::Service;

namespace {

// Whether the byte at `at` lies in text content or a quoted attribute value.
bool InValue(const std::string& text, std::size_t at)
{
    const std::size_t open = text.rfind('<', at);
    const std::size_t close = text.rfind('>', at);
    if (open == std::string::npos || (close != std::string::npos && close > open))
        return true;
    std::size_t quotes = 0;
    for (std::size_t i = open; i < at; ++i)
        quotes += text[i] == '"';
    return quotes % 2 == 1;
}

// A copy of the text with one damage chosen by the generator: letters changed in texts and
// attribute values (well-formed still, but IDs, references and names no longer match), the
// text cut short, bytes replaced by markup characters, or a run of it duplicated.
std::string Damage(const std::string& text, std::mt19937& random)
{
    std::uniform_int_distribution<std::size_t> at(0, text.size() - 1);
    std::string damaged = text;
    switch (random() % 6) {
    case 0:
        damaged.resize(at(random));
        break;
    case 1: {
        static const char kMarkup[] = "<>/\"'=&!? \n\x00\xC3";
        for (int i = 0; i < 8; ++i)
            damaged[at(random)] = kMarkup[random() % (sizeof kMarkup - 1)];
        break;
    }
    case 2: {
        const std::size_t start = at(random);
        damaged.insert(at(random), damaged.substr(start, 400));
        break;
    }
    default:
        for (int i = 0; i < 60; ++i) {
            const std::size_t position = at(random);
            char& c = damaged[position];
            if (c >= 'A' && c <= 'Z' && InValue(damaged, position))
                c = static_cast<char>('A' + random() % 26);
        }
        break;
    }
    return damaged;
}

void Walk(Service& service)
{
    for (const auto& layer : service.Database().Layers())
        layer->View();
    OdxNamedList* informations = service->GetVehicleInformationList();
    for (const std::string& name : Names(informations)) {
        auto* information = OdxKind<OdxVehicleInfoElement>(informations->GetItemByName(name));
        ASSERT_NE(nullptr, information);
        OdxNamedList* links = information->GetLogicalLinkList();
        for (const std::string& link : Names(links))
            EXPECT_NE(nullptr, links->GetItemByName(link));
        char text[125];
        information->GetDescription(text);
    }
}

TEST(DamagedData, MutatedFixturesOpenOrThrow)
{
    const std::string layers = testsupport::DataFile("engine-layers.odx-d");
    const std::string vehicles = testsupport::DataFile("vehicle-info.odx-v");
    std::mt19937 random(20240601);
    ProjectStore store;
    int opened = 0;
    for (int round = 0; round < 150; ++round) {
        const std::string name = "Damaged" + std::to_string(round);
        const bool damageLayers = round % 2 == 0;
        store.AddPdx(name, {{"layers.odx-d", damageLayers ? Damage(layers, random) : layers},
                            {"vehicles.odx-v", damageLayers ? vehicles : Damage(vehicles, random)}});
        Service service;
        try {
            service->OpenProject(name);
        } catch (const CBaseException& e) {
            EXPECT_FALSE(OdxExceptionMessage(e).empty());
            continue;
        }
        ++opened;
        Walk(service);
    }
    EXPECT_GT(opened, 0);
}

}  // namespace
