/*
 * Hands out database objects and collections that are shared by key: the first request builds one,
 * later requests with the same key get the same pointer. Every getter goes through Shared, which
 * locks, searches the cache, and builds and stores on a miss. The caches own the objects, so
 * callers receive plain pointers that they must not delete. Each kind of object has its own cache,
 * so equal keys of different kinds do not collide.
 */
#include "database/DataMediator.h"

#include <boost/make_shared.hpp>

#include "database/DbDataPrimitive.h"
#include "database/DbDiagComPrimitive.h"
#include "database/DbEcuState.h"
#include "database/DbFunctionalClass.h"
#include "database/DbNamedCollection.h"
#include "system/ErrorRaise.h"

namespace {

// A shared collection over a non-null engine list, its names read.
template <class Collection>
boost::shared_ptr<Collection> SharedCollection(OdxNamedList* list)
{
    // Thrown during a build, this leaves the cache without an entry, so a later request with a
    // valid list can still succeed.
    if (!list)
        throw mcderr::Failure();
    return MakeDbCollection<Collection>(list);
}

}  // namespace

CDataMediator::CDataMediator() = default;
CDataMediator::~CDataMediator() = default;

template <class Object, class Build>
Object* CDataMediator::Shared(KeyedCache<Object>& cache, boost::mutex& mutex, const std::string& key, Build&& build)
{
    // The lock is held through the build, so two threads asking for one key cannot build it twice.
    // The mutex is not recursive: a build must not request anything guarded by the same one.
    boost::mutex::scoped_lock lock(mutex);
    auto found = cache.find(key);
    // On a hit the build never runs, so the list or element passed with this request is ignored.
    if (found != cache.end())
        return found->second.get();
    boost::shared_ptr<Object> made = build();
    if (!made)
        throw mcderr::Failure();
    cache.emplace(key, made);
    return made.get();
}

asam::IMCDDbDiagComPrimitives* CDataMediator::GetDbDiagComPrimitives(std::string key, OdxNamedList* list)
{
    return Shared(m_diagComPrimitiveCollections, m_diagComPrimitiveCollectionsMutex, key, [&] {
        auto collection = SharedCollection<CMCDDbDiagComPrimitives>(list);
        // The context is set before the collection enters the cache, so no other thread can obtain
        // it without one.
        collection->SetItemContext(this);
        return collection;
    });
}

asam::IMCDDbDiagComPrimitive* CDataMediator::GetDbDiagComPrimitive(std::string key,
                                                                  OdxDiagComPrimitiveElement* element)
{
    // This mutex also guards the data primitive collections, so a build here must not call
    // GetDbDataPrimitives, nor the reverse.
    return Shared(m_diagComPrimitives, m_dataPrimitivesMutex, key, [&] {
        // The element is checked only on a miss; a cached key answers even when the element is
        // null.
        if (!element)
            throw mcderr::Failure();
        auto primitive = boost::make_shared<CMCDDbDiagComPrimitive>();
        primitive->SetEngineElement(element);
        primitive->SetContext(this);
        return primitive;
    });
}

asam::IMCDDbDataPrimitives* CDataMediator::GetDbDataPrimitives(std::string key, OdxNamedList* list)
{
    return Shared(m_dataPrimitiveCollections, m_dataPrimitivesMutex, key, [&] {
        auto collection = SharedCollection<CMCDDbDataPrimitives>(list);
        collection->SetItemContext(this);
        return collection;
    });
}

// Transition and state collections hand nothing to their items.
asam::IMCDDbEcuStateTransitions* CDataMediator::GetDbEcuStateTransitions(std::string key, OdxNamedList* list)
{
    return Shared(m_ecuStateTransitionCollections, m_ecuStateTransitionsMutex, key,
                  [&] { return SharedCollection<CMCDDbEcuStateTransitions>(list); });
}

asam::IMCDDbEcuStates* CDataMediator::GetDbEcuStates(std::string key, OdxNamedList* list)
{
    return Shared(m_ecuStateCollections, m_ecuStatesMutex, key,
                  [&] { return SharedCollection<CMCDDbEcuStates>(list); });
}

asam::IMCDDbFunctionalClasses* CDataMediator::GetDbFunctionalClasses(std::string key, OdxNamedList* list)
{
    // As with the primitives, the mediator passes itself on to the items, so it must outlive their
    // use of it.
    return Shared(m_functionalClassCollections, m_functionalClassesMutex, key, [&] {
        auto collection = SharedCollection<CMCDDbFunctionalClasses>(list);
        collection->SetItemContext(this);
        return collection;
    });
}
