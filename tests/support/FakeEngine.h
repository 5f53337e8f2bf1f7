// Engine objects made by hand, for driving the database wrappers without ODX data: a named
// list whose answers and failures a test sets, and elements that only have names.
#ifndef MCD_TESTS_SUPPORT_FAKEENGINE_H
#define MCD_TESTS_SUPPORT_FAKEENGINE_H

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/api/OdxElements.h"
#include "engine/api/OdxException.h"

namespace testsupport {

// Gives any engine interface passed as Kind its three name calls, all built from the one name
// handed over at construction; a derived fake adds the rest of that interface. FakeNamedList::Add
// makes such elements from a name and the list later hands them out under that name. Setting
// failNames makes the name calls throw instead of writing.
template <class Kind>
class FakeElement : public Kind {
public:
    explicit FakeElement(std::string name) : m_name(std::move(name)) {}
    // The comma expression writes first and then yields 0, so when Write throws no status is
    // returned.
    std::int32_t GetDescription(char* text) override { return Write(text, "description of " + m_name), 0; }
    void GetLongName(char* text) override { Write(text, "long " + m_name); }
    void GetShortName(char* text) override { Write(text, m_name); }
    bool failNames = false;

private:
    void Write(char* text, const std::string& value)
    {
        if (failNames)
            throw CBaseException("name failure");
        // At most 124 characters and the terminator are written, so a caller's buffer needs 125
        // bytes. The prefix "description of " takes 15 of them, which leaves 109 for the name.
        std::strcpy(text, value.substr(0, 124).c_str());
    }
    std::string m_name;
};

class FakeVehicleInfo : public FakeElement<OdxVehicleInfoElement> {
public:
    using FakeElement::FakeElement;
    OdxNamedList* GetLogicalLinkList() override
    {
        // Counted before the failure check, so a call that throws is included.
        ++linkListCalls;
        if (failLinks)
            throw CBaseException("logical-link list failure");
        return links;
    }
    std::int32_t PassThroughA() override
    {
        if (failLinks)
            throw CBaseException("pass-through failure");
        return 101;
    }
    // Borrowed pointer: the test keeps the list alive for as long as this element may answer it.
    OdxNamedList* links = nullptr;
    bool failLinks = false;
    int linkListCalls = 0;
};

class FakeNamedList : public OdxNamedList {
public:
    std::uint32_t GetCount() override
    {
        ++countCalls;
        if (failCount)
            throw CBaseException("count failure");
        return static_cast<std::uint32_t>(names.size());
    }
    // Writes one slot for each entry in names, whatever the caller expected, so the array must
    // hold at least names.size() slots.
    void GetNames(EngineNameSlot* slots) override
    {
        if (failNames)
            throw CBaseException("names failure");
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::memset(slots[i], 'x', sizeof(EngineNameSlot));
            std::strncpy(slots[i], names[i].c_str(), sizeof(EngineNameSlot) - 1);
            // strncpy leaves no terminator when the name fills the space it was given, so the last
            // byte is set by hand.
            slots[i][sizeof(EngineNameSlot) - 1] = '\0';
        }
    }
    OdxElement* GetItemByName(const std::string& name) override
    {
        ++itemCalls;
        if (failItems)
            throw CBaseException("item failure");
        // The lookup uses elements and not names: a name pushed into names alone is listed and
        // counted, yet answers null here.
        auto found = elements.find(name);
        return found == elements.end() ? nullptr : found->second.get();
    }
    // Only records the name. The element stays in the map, so pointers handed out earlier remain
    // valid after a release.
    void ReleaseItemByName(const char* name) override { released.push_back(name); }
    void GetSecondNames(EngineNameSlot* slots) override { GetNames(slots); }

    template <class Element>
    Element* Add(const std::string& name)
    {
        // Names may repeat but the map holds one element per name: adding "A" twice gives a count
        // of 2, and both entries lead to the second element. The list then no longer keeps the
        // first one alive.
        names.push_back(name);
        auto element = std::make_shared<Element>(name);
        elements[name] = element;
        return element.get();
    }

    std::vector<std::string> names;
    std::map<std::string, std::shared_ptr<OdxElement>> elements;
    std::vector<std::string> released;
    bool failCount = false, failNames = false, failItems = false;
    int countCalls = 0, itemCalls = 0;
};

}  // namespace testsupport

#endif
