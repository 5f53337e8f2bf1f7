/*
 * Decides when a database object has lost its last user and has it dropped from the collection
 * that caches it. CFreeHelper takes one runtime name off a link's entry per release.
 * CComFreeHelper finds a runtime collection's entry by object address, then removes the database
 * primitive and the runtime items named there. RemoveDiagCom locks the collections mutex before
 * the primitives mutex is taken; keep that order, or two threads could deadlock.
 */
#include "system/FreeHelper.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "system/Log.h"

using freehelper::ById;
using freehelper::ByShortName;

void CFreeHelper::RegisterDBLL(INamedItemRemoval* dbLogicalLinks)
{
    WriteLog("=====>[System] {CFreeHelper::RegisterDBLL}");
    m_dbLogicalLinks = dbLogicalLinks;
}

void CFreeHelper::RegisterDbLogicalLinkUse(ASAM_MCD_Memory) {}

bool CFreeHelper::ReleaseDbLogicalLink(ASAM_MCD_Memory record)
{
    if (record.runtimeName == m_name)
        return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto& byName = m_registry.get<ByShortName>();
    auto found = byName.find(record.dbShortName);
    if (found == byName.end())
        return false;
    // Container elements are read-only in place, so a copy is edited and written back with
    // replace, which keeps both indexes in step. The copy also stays usable after the erase below.
    ASAM_MCD_Memory entry = *found;
    auto name = std::find(entry.names.begin(), entry.names.end(), record.runtimeName);
    if (name != entry.names.end())
        entry.names.erase(name);
    // With names {A, B}, releasing A stores {B} and answers false; releasing B then empties the
    // list, and the answer is true.
    if (!entry.names.empty()) {
        byName.replace(found, entry);
        WriteLog("=====>[System] DbLogicalLink is using: [%s] usecount:[%d]", entry.dbShortName,
                 entry.names.size());
        return false;
    }
    auto& byId = m_registry.get<ById>();
    auto same = byId.find(entry.id);
    if (same != byId.end())
        byId.erase(same);
    if (m_dbLogicalLinks)
        m_dbLogicalLinks->RemoveItemByName(entry.dbShortName);
    WriteLog("=====>[System] Remove DbLogicalLink: [%s]", entry.dbShortName);
    WriteLog("=====>[System] DbLogicalLink is free: [%s] usecount:[0]", entry.dbShortName);
    return true;
}

void CComFreeHelper::RegisterDiagComUse(ASAM_MCD_Memory) {}

void CComFreeHelper::RemoveDiagCom(ASAM_MCD_Memory record)
{
    std::lock_guard<std::mutex> lock(m_collectionsMutex);
    WriteLog("=====>[RemoveDiagCom] cur count:[%d] [%X]", m_collections.size(),
             reinterpret_cast<std::uintptr_t>(record.object));
    auto& byId = m_collections.get<ById>();
    for (auto it = byId.begin(); it != byId.end(); ++it) {
        if (it->object == record.object) {
            // Failures while removing items are caught and logged inside, so the entry is still
            // erased afterwards. The erase invalidates the iterator, hence the immediate return.
            RemoveDiagComs(*it);
            byId.erase(it);
            return;
        }
    }
    WriteLog("=====>[System] [error]:not find mcdCom!!!");
}

void CComFreeHelper::RemoveDiagComs(ASAM_MCD_Memory entry)
{
    try {
        {
            // The inner scope frees this mutex before the runtime items are removed.
            std::lock_guard<std::mutex> lock(m_primitivesMutex);
            RemoveDbDiagCom(entry);
        }
        // A cast across to an unrelated interface; it gives null for a null object or one that
        // does not implement it.
        auto* collection = dynamic_cast<INamedItemRemoval*>(entry.object);
        for (const std::string& name : entry.names) {
            if (!collection)
                throw std::runtime_error("no runtime primitive collection");
            collection->RemoveItemByName(name);
            WriteLog("=====>[System] Remove Diagcom: [%s]->[%s]", name, entry.dbShortName);
        }
    } catch (...) {
        // The first failing name ends the loop, so the names after it are not removed.
        WriteLog("=====>[System] [error]: Remove DiagCom: [%s]", entry.runtimeName);
    }
}

void CComFreeHelper::RemoveDbDiagCom(const ASAM_MCD_Memory& entry)
{
    auto& byName = m_primitives.get<ByShortName>();
    auto found = byName.find(entry.dbShortName);
    if (found == byName.end())
        return;
    const ASAM_MCD_Memory registered = *found;
    if (m_diagComPrimitives) {
        // A failed removal is only logged, and the registry entry is dealt with below all the
        // same.
        try {
            m_diagComPrimitives->RemoveItemByName(registered.dbShortName);
            WriteLog("=====>[System] Remove DbDiagCom: [%s]", registered.dbShortName);
        } catch (...) {
            WriteLog("=====>[System] [error]: Remove DbDiagCom: [%s]", registered.runtimeName);
        }
    } else if (m_dataPrimitives) {
        try {
            m_dataPrimitives->RemoveItemByName(registered.dbShortName);
        } catch (...) {
        }
    }
    if (registered.id != 255) {
        auto& byId = m_primitives.get<ById>();
        auto same = byId.find(registered.id);
        if (same != byId.end())
            byId.erase(same);
    }
}
