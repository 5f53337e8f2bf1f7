// A project store made at test time, set as the current directory, and the one system object
// of the test program (made on first use, over whatever store is current then).
#ifndef MCD_TESTS_SUPPORT_SYSTEMFIXTURE_H
#define MCD_TESTS_SUPPORT_SYSTEMFIXTURE_H

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "interface/IMCDDbProject.h"
#include "interface/IMCDProject.h"
#include "interface/IMCDSystem.h"
#include "support/TestSupport.h"

namespace testsupport {

// The content of our demo ODX-D project file.
std::string DemoOdx();

// Names written into a collection's name slots.
template <class Collection>
std::vector<std::string> NamesOf(Collection* collection)
{
    std::vector<NameSlot> slots(collection->GetCount());
    if (!slots.empty())
        collection->GetNames(slots.data());
    return std::vector<std::string>(slots.begin(), slots.end());
}

template <class Object>
std::string ShortNameOf(Object* object)
{
    char name[125] = {};
    object->GetShortName(name);
    return name;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    asam::IMCDSystem* System();
    const boost::filesystem::path& Store() const { return m_store.Path(); }
    // ProjectDoc/<name>/<name>.odx-d with our demo content.
    void AddOdxProject(const std::string& name, const std::string& longName = "",
                       const std::string& description = "");
    // ProjectDoc/<name>/<name><extension> as a PDX holding our demo content.
    void AddPdxProject(const std::string& name, const std::string& extension = ".pdx");
    std::string LogText() const;

private:
    ScopedTempDir m_store;
    std::unique_ptr<ScopedCurrentDir> m_inStore;
    bool m_systemUsed = false;
};

}  // namespace testsupport

#endif
