// The runtime logical links of a project. The collection names each link it adds
// "#RtGen_<database short name>_<n>" with a running number n counted from 1 and never reused,
// reports each added and removed link to the project's registry of database-link uses, and owns
// its links. A link leads to the runtime primitives of its database link's location and reports
// its primitive collection to that location's registry of primitive uses.
#ifndef MCD_RUNTIME_LOGICALLINK_H
#define MCD_RUNTIME_LOGICALLINK_H

#include <cstdint>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "interface/IMCDLogicalLink.h"
#include "system/FreeHelper.h"

class CMCDDbDLogicalLink;
class OdxLogicalLinkElement;
class CMCDDiagComPrimitives;
class CMCDLogicalLinks;

// One added link: its running number (unique), its position among the present links (from 1),
// its runtime name and the short name of its database link.
struct RuntimeNameEntry {
    std::uint32_t id = 0;
    std::uint32_t index = 0;
    std::string runtimeName;
    std::string dbShortName;
};

// The entries ordered by running number; positions are kept without gaps.
class RuntimeNameRegistry {
public:
    std::uint32_t Count() const { return static_cast<std::uint32_t>(m_entries.size()); }
    void Add(const RuntimeNameEntry& entry) { m_entries[entry.id] = entry; }
    void Remove(std::uint32_t id) { m_entries.erase(id); }
    void Clear() { m_entries.clear(); }
    // Null when no entry has that position or name.
    const RuntimeNameEntry* ByIndex(std::uint32_t index) const;
    const RuntimeNameEntry* ByName(const std::string& runtimeName) const;
    // Positions 1, 2, 3 ... in running-number order.
    void Renumber();
    const std::map<std::uint32_t, RuntimeNameEntry>& Entries() const { return m_entries; }

private:
    std::map<std::uint32_t, RuntimeNameEntry> m_entries;
};

class CMCDDLogicalLink : public asam::IMCDDLogicalLink {
public:
    CMCDDLogicalLink(asam::IMCDDbDLogicalLink* dbLink, const std::string& runtimeName, CMCDLogicalLinks* collection,
                     CComFreeHelper* diagComRegistry);
    // Withdraws its primitive collection from its diag-com registry, if it has both.
    ~CMCDDLogicalLink();
    CMCDDLogicalLink(const CMCDDLogicalLink&) = delete;
    CMCDDLogicalLink& operator=(const CMCDDLogicalLink&) = delete;

    asam::mcd::MCDObjectType GetObjectType() override { return asam::mcd::eMCDDLOGICALLINK; }
    void GetDescription(char* description) override;
    void GetLongName(char* longName) override;
    void GetShortName(char* shortName) override;
    asam::IMCDDbDLogicalLink* GetDbObject() override { return m_dbLink; }
    asam::IMCDDiagComPrimitives* GetDiagComPrimitives() override;
    std::int32_t PassThroughA() override;
    std::int32_t PassThroughB() override;
    bool ChangeByVariantName(const char* name) override;

    const std::string& RuntimeName() const { return m_runtimeName; }
    CComFreeHelper* DiagComRegistry() const { return m_diagComRegistry; }
    // For a link whose database link was released: its destruction reports to no registry.
    void ForgetDiagComRegistry() { m_diagComRegistry = nullptr; }
    // The registry of the database link's current location, or null.
    static CComFreeHelper* LocationRegistry(asam::IMCDDbDLogicalLink* dbLink) noexcept;

private:
    void BindPrimitives();
    // The engine link's operation; every failure raises 0xD065.
    std::int32_t PassThrough(const char* operation, std::int32_t (OdxLogicalLinkElement::*call)());

    asam::IMCDDbDLogicalLink* m_dbLink;
    boost::shared_ptr<CMCDDiagComPrimitives> m_primitives;
    std::string m_runtimeName;
    CMCDLogicalLinks* m_collection;
    CComFreeHelper* m_diagComRegistry;
};

class CMCDLogicalLinks : public asam::IMCDLogicalLinks {
public:
    CMCDLogicalLinks() = default;
    ~CMCDLogicalLinks();
    CMCDLogicalLinks(const CMCDLogicalLinks&) = delete;
    CMCDLogicalLinks& operator=(const CMCDLogicalLinks&) = delete;

    asam::mcd::MCDObjectType GetObjectType() override { return asam::mcd::eMCDLOGICALLINKS; }
    std::uint32_t GetCount() override { return m_registry.Count(); }
    void GetNames(NameSlot* names) override;
    asam::IMCDDLogicalLink* AddByDbObject(asam::IMCDDbDLogicalLink* dbLink) override;
    asam::IMCDDLogicalLink* GetItemByIndex(std::uint32_t index) override;
    asam::IMCDDLogicalLink* GetItemByName(const std::string& name) override;
    void RemoveByDbObject(asam::IMCDNamedObject* object) override;
    void RemoveAll() override;
    void RemoveByIndex(std::uint32_t index) override;
    void RemoveByName(const std::string& name) override;

    // False when a link of that database link holds primitives. Takes no lock.
    bool IsFreeOfOtherClients(asam::IMCDDbDLogicalLink* dbLink);

    // Bound by the project to its registry of database-link uses.
    void SetRegistration(UseReport report) { m_register = std::move(report); }
    void SetRelease(ReleaseQuestion release) { m_release = std::move(release); }
    void SetOwner(asam::IMCDObject* owner) { m_owner = owner; }

private:
    // Under the mutex: reports the removal, then drops the entry and the link and renumbers.
    void RemoveEntry(const RuntimeNameEntry& entry);

    RuntimeNameRegistry m_registry;
    std::map<std::string, boost::shared_ptr<CMCDDLogicalLink>> m_links;
    std::uint32_t m_runningNumber = 0;
    boost::mutex m_mutex;
    UseReport m_register;
    ReleaseQuestion m_release;
    asam::IMCDObject* m_owner = nullptr;
};

// The record a registry receives for a runtime link or a runtime primitive collection.
ASAM_MCD_Memory RuntimeUseRecord(ASAM_MCD_Memory::Kind kind, asam::IMCDObject* object, const std::string& runtimeName,
                                 const std::string& dbShortName);

#endif
