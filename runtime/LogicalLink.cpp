/*
 * Manages the runtime logical links, the names and indexes they are found by, and the primitives
 * collection each link makes on demand. The links collection keeps two tables in step: the
 * registry, which numbers the entries from 1, and m_links, which owns the link objects by runtime
 * name. Adding and removing change both under m_mutex and report the use or release of the link
 * through callbacks. A link in turn binds its primitives to the registry of its current database
 * location, and has to bind them again when ChangeByVariantName selects another location.
 */
#include "runtime/LogicalLink.h"

#include "database/DbLocation.h"
#include "database/DbLogicalLink.h"
#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/MCDException.h"
#include "runtime/DiagComPrimitive.h"
#include "system/ErrorRaise.h"
#include "system/Log.h"
#include "system/TextHelpers.h"

namespace {

// The object's short name read into a 125-byte buffer; empty when reading fails.
std::string ShortNameOrEmpty(asam::IMCDNamedObject* object)
{
    return OrFallback(std::string(), [&] {
        if (!object)
            return std::string();
        NameSlot name = {};
        object->GetShortName(name);
        // The last byte is forced to zero so that the conversion to a string stops inside the
        // buffer even when the name fills it.
        name[sizeof name - 1] = '\0';
        return std::string(name);
    });
}

}  // namespace

// The runtime name goes in twice, as the field and as the first element of names. The link
// destructor passes empty texts, so there the object pointer is what identifies the record.
ASAM_MCD_Memory RuntimeUseRecord(ASAM_MCD_Memory::Kind kind, asam::IMCDObject* object, const std::string& runtimeName,
                                 const std::string& dbShortName)
{
    ASAM_MCD_Memory record;
    record.id = 0;
    record.kind = kind;
    record.object = object;
    record.runtimeName = runtimeName;
    record.dbShortName = dbShortName;
    record.names.push_back(runtimeName);
    return record;
}

// The result points into m_entries, so it must not be used after its entry is removed; RemoveEntry
// copies the entry for that reason.
const RuntimeNameEntry* RuntimeNameRegistry::ByIndex(std::uint32_t index) const
{
    for (const auto& entry : m_entries)
        if (entry.second.index == index)
            return &entry.second;
    return nullptr;
}

const RuntimeNameEntry* RuntimeNameRegistry::ByName(const std::string& runtimeName) const
{
    for (const auto& entry : m_entries)
        if (entry.second.runtimeName == runtimeName)
            return &entry.second;
    return nullptr;
}

// Closes the gap a removal leaves: when the entry with index 2 of 3 goes, the remaining two become
// 1 and 2. Indexes therefore shift, while ids and runtime names stay as they are.
void RuntimeNameRegistry::Renumber()
{
    std::uint32_t index = 0;
    for (auto& entry : m_entries)
        entry.second.index = ++index;
}

// --- CMCDDLogicalLink ---

CMCDDLogicalLink::CMCDDLogicalLink(asam::IMCDDbDLogicalLink* dbLink, const std::string& runtimeName,
                                   CMCDLogicalLinks* collection, CComFreeHelper* diagComRegistry)
    : m_dbLink(dbLink), m_runtimeName(runtimeName), m_collection(collection), m_diagComRegistry(diagComRegistry)
{
}

// Withdraws the primitives collection from the location's registry while its address is still
// valid. Exceptions are swallowed because one leaving a destructor would end the program.
CMCDDLogicalLink::~CMCDDLogicalLink()
{
    if (m_primitives && m_diagComRegistry) {
        try {
            m_diagComRegistry->RemoveDiagCom(
                RuntimeUseRecord(ASAM_MCD_Memory::kRuntimePrimitiveCollection, m_primitives.get(), "", ""));
        } catch (...) {
        }
    }
}

// Gives null for a null link, for a location of another implementation and for a failing database.
// The pointer refers to an object reached through the location, so it must not outlive that
// location.
CComFreeHelper* CMCDDLogicalLink::LocationRegistry(asam::IMCDDbDLogicalLink* dbLink) noexcept
{
    return OrFallback<CComFreeHelper*>(nullptr, [&]() -> CComFreeHelper* {
        auto* location = dbLink ? dynamic_cast<CMCDDbLocation*>(dbLink->GetDbLocation()) : nullptr;
        return location ? &location->Registry() : nullptr;
    });
}

void CMCDDLogicalLink::GetDescription(char* description) { m_dbLink->GetDescription(description); }

void CMCDDLogicalLink::GetLongName(char* longName) { m_dbLink->GetLongName(longName); }

void CMCDDLogicalLink::GetShortName(char* shortName) { CopyName(shortName, m_runtimeName); }

// Requires m_primitives to exist. The callback captures the registry pointer by value, so a later
// change of m_diagComRegistry has no effect on the primitives until this runs again.
void CMCDDLogicalLink::BindPrimitives()
{
    CComFreeHelper* registry = m_diagComRegistry;
    if (registry)
        m_primitives->SetRegistration([registry](ASAM_MCD_Memory record) { registry->RegisterDiagComUse(record); });
    else
        m_primitives->SetRegistration(UseReport());
}

asam::IMCDDiagComPrimitives* CMCDDLogicalLink::GetDiagComPrimitives()
{
    if (m_primitives)
        return m_primitives.get();
    return OrFallback<asam::IMCDDiagComPrimitives*>(nullptr, [&]() -> asam::IMCDDiagComPrimitives* {
        auto primitives = boost::shared_ptr<CMCDDiagComPrimitives>(new CMCDDiagComPrimitives(this));
        // A link without a location, or whose location has no primitives, returns null and stores
        // nothing, so a later call tries again.
        asam::IMCDDbLocation* location = m_dbLink->GetDbLocation();
        if (!location || !location->GetDbDiagComPrimitives())
            return nullptr;
        // Must be stored before BindPrimitives, which works on the member.
        m_primitives = primitives;
        BindPrimitives();
        return m_primitives.get();
    });
}

std::int32_t CMCDDLogicalLink::PassThroughA() { return PassThrough("::PassThroughA", &OdxLogicalLinkElement::PassThroughA); }

std::int32_t CMCDDLogicalLink::PassThroughB() { return PassThrough("::PassThroughB", &OdxLogicalLinkElement::PassThroughB); }

// The member pointer picks the engine operation, so both public calls share the same checks. A
// database link of another type, or one without an engine element, counts as a failure.
std::int32_t CMCDDLogicalLink::PassThrough(const char* operation, std::int32_t (OdxLogicalLinkElement::*call)())
{
    return Guarded(asam::mcd::eDB_INTERFACE_REMOVED, mcderr::kProgramViolation, ErrorSite(*this, operation), [&] {
        auto* link = dynamic_cast<CMCDDbDLogicalLink*>(m_dbLink);
        if (!link || !link->EngineElementOf())
            throw mcderr::Failure();
        return (link->EngineElementOf()->*call)();
    });
}

// Returns true at once when the wanted variant is already selected, even if primitives exist.
// Otherwise the switch is refused for an empty or null name, while this link has primitives, or
// while another link on the same database link has some. Failures inside these steps also give
// false.
bool CMCDDLogicalLink::ChangeByVariantName(const char* name)
{
    const std::string wanted = name ? name : "";
    // A location whose name cannot be read counts as a different one.
    const bool current = OrFallback(false, [&] {
        asam::IMCDDbLocation* location = m_dbLink->GetDbLocation();
        if (!location)
            return false;
        NameSlot shortName = {};
        location->GetShortName(shortName);
        shortName[sizeof shortName - 1] = '\0';
        return wanted == shortName;
    });
    if (current)
        return true;
    if (wanted.empty())
        return false;
    return OrFallback(false, [&] {
        if (m_primitives && m_primitives->GetCount() != 0)
            return false;
        if (m_collection && !m_collection->IsFreeOfOtherClients(m_dbLink))
            return false;
        WriteLog("----->{CMCDDLogicalLink::ChangeByVariantName} [%s]", wanted);
        if (!m_dbLink->GetDbLocationByName(wanted.c_str()))
            return false;
        // The registry belongs to the location, so it is read again after the selection, and an
        // existing, still empty primitives collection is bound to the new one.
        m_diagComRegistry = LocationRegistry(m_dbLink);
        if (m_primitives)
            BindPrimitives();
        return true;
    });
}

// --- CMCDLogicalLinks ---

CMCDLogicalLinks::~CMCDLogicalLinks() = default;

void CMCDLogicalLinks::GetNames(NameSlot* names)
{
    if (!names)
        return;
    std::size_t slot = 0;
    for (const auto& entry : m_registry.Entries())
        CopyName(names[slot++], entry.second.runtimeName);
}

// The name, registry entry and link are made under the lock, but the use is reported after its
// release, so the callback does not run with m_mutex held. Returns null when the link cannot be
// made.
asam::IMCDDLogicalLink* CMCDLogicalLinks::AddByDbObject(asam::IMCDDbDLogicalLink* dbLink)
{
    boost::shared_ptr<CMCDDLogicalLink> link;
    RuntimeNameEntry entry;
    std::size_t linkCount = 0;
    {
        boost::mutex::scoped_lock lock(m_mutex);
        if (!dbLink)
            return nullptr;
        NameSlot shortName = {};
        entry.dbShortName = ShortNameOrEmpty(dbLink);
        CopyName(shortName, entry.dbShortName);
        // The index is the position and can change later, whereas the id comes from a running
        // number that removals do not lower. With two links left after ids 1 to 3 were given out,
        // the next link gets index 3 and id 4.
        entry.index = m_registry.Count() + 1;
        entry.id = ++m_runningNumber;
        entry.runtimeName = MakeRuntimeGeneratedName(shortName, static_cast<std::int32_t>(entry.id));
        try {
            m_registry.Add(entry);
            link.reset(new CMCDDLogicalLink(dbLink, entry.runtimeName, this, CMCDDLogicalLink::LocationRegistry(dbLink)));
            if (!m_links.emplace(entry.runtimeName, link).second)
                throw mcderr::Failure();
        } catch (...) {
            // No phantom entry stays counted or named for a link that was not made.
            m_registry.Remove(entry.id);
            m_registry.Renumber();
            return nullptr;
        }
        linkCount = m_links.size();
    }
    try {
        m_register(RuntimeUseRecord(ASAM_MCD_Memory::kRuntimeLogicalLink, link.get(), entry.runtimeName,
                                    entry.dbShortName));
    } catch (asam::CMCDException&) {
        throw;
    } catch (...) {
        RaiseError(asam::mcd::eDB_OBJECT_LOCKED, mcderr::kProgramViolation, ErrorSite(*this, "::AddByDbObject"));
    }
    WriteLog("=====>[System] [CMCDLogicalLinks LinkNum]: [%d]", static_cast<int>(linkCount));
    return link.get();
}

// Indexes run from 1 to GetCount, so 0 is out of range. The index is first turned into a runtime
// name, which then finds the link.
asam::IMCDDLogicalLink* CMCDLogicalLinks::GetItemByIndex(std::uint32_t index)
{
    if (index == 0 || index > GetCount())
        RaiseError(asam::mcd::eRT_INDEX_OUT_OF_RANGE, mcderr::kParameterization, ErrorSite(*this, "::GetItemByIndex"));
    const RuntimeNameEntry* entry = m_registry.ByIndex(index);
    return entry ? GetItemByName(entry->runtimeName) : nullptr;
}

asam::IMCDDLogicalLink* CMCDLogicalLinks::GetItemByName(const std::string& name)
{
    WriteLog("----->{CMCDLogicalLinks::GetItemByName} [%s]", name);
    auto found = m_links.find(name);
    if (found == m_links.end())
        RaiseError(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kParameterization, ErrorSite(*this, "::GetItemByName"));
    return found->second.get();
}

// The caller must hold m_mutex, as RemoveByName and RemoveByIndex do. The release is reported
// first, while the link still exists; if it throws, both tables stay unchanged.
void CMCDLogicalLinks::RemoveEntry(const RuntimeNameEntry& found)
{
    const RuntimeNameEntry entry = found;
    auto link = m_links.find(entry.runtimeName);
    // The release call stands first in the condition so that it also runs when no link is found.
    // The link is told to forget its registry just when the release returns true.
    if (m_release(RuntimeUseRecord(ASAM_MCD_Memory::kRuntimeLogicalLink,
                                   link == m_links.end() ? nullptr : link->second.get(), entry.runtimeName,
                                   entry.dbShortName)) &&
        link != m_links.end())
        link->second->ForgetDiagComRegistry();
    m_registry.Remove(entry.id);
    if (link != m_links.end())
        m_links.erase(link);
    m_registry.Renumber();
}

void CMCDLogicalLinks::RemoveByName(const std::string& name)
{
    boost::mutex::scoped_lock lock(m_mutex);
    // Checked ahead of the guarded part so that an unknown name keeps its own error code.
    if (m_links.find(name) == m_links.end())
        RaiseError(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kParameterization, ErrorSite(*this, "::RemoveByName"));
    Guarded(asam::mcd::eDB_OBJECT_LOCKED, mcderr::kProgramViolation, ErrorSite(*this, "::RemoveByName"), [&] {
        const RuntimeNameEntry* entry = m_registry.ByName(name);
        if (!entry)
            throw mcderr::Failure();
        RemoveEntry(*entry);
    });
}

void CMCDLogicalLinks::RemoveByIndex(std::uint32_t index)
{
    boost::mutex::scoped_lock lock(m_mutex);
    if (index == 0 || index > GetCount())
        RaiseError(asam::mcd::eRT_INDEX_OUT_OF_RANGE, mcderr::kParameterization, ErrorSite(*this, "::RemoveByIndex"));
    const RuntimeNameEntry* entry = m_registry.ByIndex(index);
    if (!entry)
        return;
    try {
        RemoveEntry(*entry);
    } catch (asam::CMCDException&) {
        throw;
    } catch (...) {
        RaiseError(asam::mcd::eDB_OBJECT_LOCKED, mcderr::kProgramViolation, ErrorSite(*this, "::RemoveByIndex"));
    }
}

// Takes no lock here, because RemoveByName locks the non-recursive mutex itself. For a runtime
// link the short name is its runtime name, the key needed; an unreadable name becomes an empty
// text.
void CMCDLogicalLinks::RemoveByDbObject(asam::IMCDNamedObject* object) { RemoveByName(ShortNameOrEmpty(object)); }

void CMCDLogicalLinks::RemoveAll()
{
    // Declared before the lock and so destroyed after it: the links swapped in here are released
    // once m_mutex is free, and their destructors do not run under it.
    std::map<std::string, boost::shared_ptr<CMCDDLogicalLink>> links;
    boost::mutex::scoped_lock lock(m_mutex);
    m_registry.Clear();
    links.swap(m_links);
}

// Compares database links by address. Asking a link for its primitives may create its empty
// collection; a null collection counts as free.
bool CMCDLogicalLinks::IsFreeOfOtherClients(asam::IMCDDbDLogicalLink* dbLink)
{
    for (const auto& link : m_links) {
        if (link.second->GetDbObject() != dbLink)
            continue;
        asam::IMCDDiagComPrimitives* primitives = link.second->GetDiagComPrimitives();
        if (primitives && primitives->GetCount() != 0)
            return false;
    }
    return true;
}
