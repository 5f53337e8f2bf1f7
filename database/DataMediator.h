// The data mediator of one database location: it keeps one wrapper collection (or primitive)
// per key text of an engine list, so that every object of the location that reaches a list
// with the same key text gets the same object, built once over the first list given. The
// location owns the mediator; every cached object lives as long as the mediator.
#ifndef MCD_DATABASE_DATAMEDIATOR_H
#define MCD_DATABASE_DATAMEDIATOR_H

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "interface/IMCDObject.h"

class OdxNamedList;
class OdxDiagComPrimitiveElement;
class CMCDDbDiagComPrimitives;
class CMCDDbDiagComPrimitive;
class CMCDDbDataPrimitives;
class CMCDDbEcuStateTransitions;
class CMCDDbEcuStates;
class CMCDDbFunctionalClasses;

class CDataMediator {
public:
    CDataMediator();
    ~CDataMediator();
    CDataMediator(const CDataMediator&) = delete;
    CDataMediator& operator=(const CDataMediator&) = delete;

    // Each answers the object kept under the key text, built over the engine object on the
    // first request. A failure keeps nothing and passes on to the caller, which reports it as
    // its own error. The engine object must not be null.
    asam::IMCDDbDiagComPrimitives* GetDbDiagComPrimitives(std::string key, OdxNamedList* list);
    asam::IMCDDbDataPrimitives* GetDbDataPrimitives(std::string key, OdxNamedList* list);
    asam::IMCDDbEcuStateTransitions* GetDbEcuStateTransitions(std::string key, OdxNamedList* list);
    asam::IMCDDbEcuStates* GetDbEcuStates(std::string key, OdxNamedList* list);
    asam::IMCDDbFunctionalClasses* GetDbFunctionalClasses(std::string key, OdxNamedList* list);
    asam::IMCDDbDiagComPrimitive* GetDbDiagComPrimitive(std::string key, OdxDiagComPrimitiveElement* element);

private:
    // Key texts compare byte by byte; an entry, once made, stays for the mediator's life.
    template <class Object>
    using KeyedCache = std::map<std::string, boost::shared_ptr<Object>>;

    template <class Object, class Build>
    static Object* Shared(KeyedCache<Object>& cache, boost::mutex& mutex, const std::string& key, Build&& build);

    // Shared database collections and primitives.
    KeyedCache<CMCDDbDiagComPrimitives> m_diagComPrimitiveCollections;
    KeyedCache<CMCDDbDataPrimitives> m_dataPrimitiveCollections;
    KeyedCache<CMCDDbEcuStateTransitions> m_ecuStateTransitionCollections;
    KeyedCache<CMCDDbEcuStates> m_ecuStateCollections;
    KeyedCache<CMCDDbFunctionalClasses> m_functionalClassCollections;
    KeyedCache<CMCDDbDiagComPrimitive> m_diagComPrimitives;
    boost::mutex m_diagComPrimitiveCollectionsMutex;
    boost::mutex m_dataPrimitivesMutex;  // also guards the single primitives
    boost::mutex m_ecuStateTransitionsMutex;
    boost::mutex m_ecuStatesMutex;
    boost::mutex m_functionalClassesMutex;
};

#endif
