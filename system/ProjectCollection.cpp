/*
 * Keeps the selected projects in a map by name and hands out raw pointers to them, while the map
 * holds the shared ownership. Each method takes the same mutex. Removal calls ReleaseChildren on a
 * project before dropping its map entry.
 */
#include "system/ProjectCollection.h"

#include "system/Project.h"

namespace {

// A project whose release fails is still removed: deselection swallows every failure.
void ReleaseQuietly(CMCDProject& project)
{
    try {
        project.ReleaseChildren();
    } catch (...) {
    }
}

}  // namespace

CMCDProjectCollection::~CMCDProjectCollection()
{
    boost::mutex::scoped_lock lock(m_mutex);
    m_projects.clear();
}

CMCDProject* CMCDProjectCollection::FindProject(const std::string& name)
{
    boost::mutex::scoped_lock lock(m_mutex);
    auto found = m_projects.find(name);
    // The pointer carries no ownership: it is good only as long as something keeps the project,
    // normally its map entry.
    return found == m_projects.end() ? nullptr : found->second.get();
}

CMCDProject* CMCDProjectCollection::StoreProject(const std::string& name,
                                                 const boost::shared_ptr<CMCDProject>& project)
{
    boost::mutex::scoped_lock lock(m_mutex);
    // emplace leaves an existing entry alone, and first then points to that entry. A caller whose
    // own project was not taken sees this by comparing the result with its pointer.
    return m_projects.emplace(name, project).first->second.get();
}

void CMCDProjectCollection::RemoveProject(const std::string& name)
{
    boost::mutex::scoped_lock lock(m_mutex);
    auto found = m_projects.find(name);
    if (found == m_projects.end())
        return;
    ReleaseQuietly(*found->second);
    m_projects.erase(found);
}

void CMCDProjectCollection::RemoveProject(const asam::IMCDProject* project)
{
    boost::mutex::scoped_lock lock(m_mutex);
    for (auto entry = m_projects.begin(); entry != m_projects.end(); ++entry) {
        if (static_cast<const asam::IMCDProject*>(entry->second.get()) == project) {
            ReleaseQuietly(*entry->second);
            m_projects.erase(entry);
            // Leaving at once matters, because erase has invalidated the iterator that the loop
            // would advance.
            return;
        }
    }
}

void CMCDProjectCollection::RemoveAllProjects()
{
    boost::mutex::scoped_lock lock(m_mutex);
    for (auto& entry : m_projects)
        ReleaseQuietly(*entry.second);
    m_projects.clear();
}

std::string CMCDProjectCollection::NameOf(const CMCDProject* project)
{
    boost::mutex::scoped_lock lock(m_mutex);
    for (const auto& entry : m_projects)
        if (entry.second.get() == project)
            return entry.first;
    return std::string();
}
