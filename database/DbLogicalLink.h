// The database logical links of a vehicle information. A link owns every location it has
// built (its own layer and each one asked for by name) for its whole life, the current one
// being a pointer into them, and a protocol stack per location it was asked for with. The collection is
// the one the project's registry drops links from.
#ifndef MCD_DATABASE_DBLOGICALLINK_H
#define MCD_DATABASE_DBLOGICALLINK_H

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "database/DbElement.h"
#include "database/DbLazyChild.h"
#include "database/DbLocation.h"
#include "database/DbNamedCollection.h"
#include "interface/IMCDDbLogicalLink.h"

class CMCDDbProtocolStack;

class CMCDDbDLogicalLink
    : public DbElement<asam::IMCDDbDLogicalLink, OdxLogicalLinkElement, asam::mcd::eMCDDBDLOGICALLINK> {
public:
    CMCDDbDLogicalLink();
    ~CMCDDbDLogicalLink();

    // 0xE013 when the engine has no location for the link, 0xE017 on any other failure.
    CMCDDbLocation* GetDbLocation() override;
    // The stack over the current location's mediator: built on the first call for that location
    // and kept for the link's life; null on any failure (asked again).
    asam::IMCDDbProtocolStack* GetDbProtocolStack() override;
    // Null when the engine knows no location of that name; when building one fails, the
    // current location (or null).
    CMCDDbLocation* GetDbLocationByName(const char* name) override;

private:
    boost::shared_ptr<CMCDDbLocation> BuildLocation(OdxLocationElement* element) const;

    CMCDDbLocation* m_current = nullptr;
    LazyChildren<CDataMediator*, CMCDDbProtocolStack> m_protocolStacks;  // by mediator
    std::map<std::string, boost::shared_ptr<CMCDDbLocation>> m_locationsByName;
    boost::mutex m_mutex;
    LazyChild<CMCDDbLocation> m_ownLocation;  // the link's own layer, once built
};

class CMCDDbLogicalLinks
    : public DbNamedCollection<asam::IMCDDbLogicalLinks, asam::IMCDDbDLogicalLink, CMCDDbDLogicalLink,
                               asam::mcd::eMCDDBLOGICALLINKS> {
public:
    // Drops a cached link so that the next look-up builds a new one, and gives its engine
    // element back; a name that is not cached is left alone. Never fails.
    void RemoveCachedLinkByName(const std::string& name) { RemoveItemByName(name); }
};

#endif
