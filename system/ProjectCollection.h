// The selected projects by the name under which they were selected; every operation holds
// the collection mutex.
#ifndef MCD_SYSTEM_PROJECTCOLLECTION_H
#define MCD_SYSTEM_PROJECTCOLLECTION_H

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

class CMCDProject;
namespace asam {
class IMCDProject;
}

class CMCDProjectCollection {
public:
    ~CMCDProjectCollection();
    CMCDProject* FindProject(const std::string& name);
    // Stores the project under the name unless a project is stored there already; answers the
    // project stored under the name afterwards, which the caller hands out.
    CMCDProject* StoreProject(const std::string& name, const boost::shared_ptr<CMCDProject>& project);
    // Releases the project's children and engine service, then destroys it; unknown names change nothing.
    void RemoveProject(const std::string& name);
    // The same for the stored project at that address; an address not stored changes nothing and
    // is never read.
    void RemoveProject(const asam::IMCDProject* project);
    // The same for every project, in name order.
    void RemoveAllProjects();
    // The name under which a project is stored, or empty.
    std::string NameOf(const CMCDProject* project);

private:
    std::map<std::string, boost::shared_ptr<CMCDProject>> m_projects;
    boost::mutex m_mutex;
};

#endif
