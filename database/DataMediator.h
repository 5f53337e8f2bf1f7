// The data mediator of one database location: it keeps one wrapper collection (or primitive)
// per key text of an engine list, so that every object of the location that reaches a list
// with the same key text gets the same object, built once over the first list given. The
// location owns the mediator; every cached object lives as long as the mediator.
// It also keeps the value records of every runtime request and response by key text and hands
// the values of sources to their targets. The value and target tables take no lock: callers
// serialise all use of one location's runtime objects. Participants are referred to, never owned.
#ifndef MCD_DATABASE_DATAMEDIATOR_H
#define MCD_DATABASE_DATAMEDIATOR_H

#include <cstdint>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "coding/MatchParamInfo.h"
#include "database/ParamValueTable.h"
#include "interface/IMCDObject.h"

class OdxNamedList;
class OdxDiagComPrimitiveElement;
class CMCDDbDiagComPrimitives;
class CMCDDbDiagComPrimitive;
class CMCDDbDataPrimitives;
class CMCDDbEcuStateTransitions;
class CMCDDbEcuStates;
class CMCDDbFunctionalClasses;
class CMCDDbLocation;
class IMediatorParticipant;

class CDataMediator {
public:
    CDataMediator();
    virtual ~CDataMediator();
    CDataMediator(const CDataMediator&) = delete;
    CDataMediator& operator=(const CDataMediator&) = delete;

    // --- Propagation between runtime parameters (virtual, in this order) ---

    virtual void Idle();
    // A parameter of MCD type 0x7005 or 0x7009 reports its values to this mediator from now on.
    virtual void RegisterRequestSource(IMediatorParticipant* parameter);
    // Enters the parameter under (its record's Key, link); the last registration wins.
    virtual void RegisterResponseTarget(IMediatorParticipant* parameter, const std::string& link);
    // Enters the parameter under (its record's Key, link); the first registration wins.
    virtual void RegisterRequestTarget(IMediatorParticipant* parameter, const std::string& link);
    // Binds the parameter, or the source it stands for, to OnResponseValueChanged.
    virtual void RegisterResponseSource(IMediatorParticipant* parameter);
    // Drops the key's request and response targets; its value table stays.
    virtual void RemoveKey(const std::string& key);

    // Drops every target entry that refers to the participant; called from its destructor.
    void WithdrawParticipant(const IMediatorParticipant* parameter);

    // Change callbacks; mediator is the CDataMediator the source was bound to.
    static void OnRequestValueChanged(void* mediator, MatchParamInfo record, std::int32_t kind);
    static void OnResponseValueChanged(void* mediator, MatchParamInfo record, std::int32_t kind);

    // --- Value records per key text ---

    // Logs the record, then files a copy: replace set, over the record of the same LookupText
    // (keeping its ID) or as a new last record; clear, under its own ID unless that is taken.
    void StoreValueRecord(const std::string& key, const MatchParamInfo& record, bool replace);
    void RemoveValueTable(const std::string& key);
    // BytePos * 8 + BitPos + matchLen of the last record with a length, searched from ID n
    // down; 0 when there is none or an ID in that run is missing.
    std::uint32_t GetLastMatchedEndBit(const std::string& key) const;
    // A copy of the record with that ID (0: the ID equal to the number of records), else a new
    // record.
    MatchParamInfo GetValueRecord(const std::string& key, std::uint32_t id) const;
    // The key's table, or null.
    const ParamValueTable* FindValueTable(const std::string& key) const;

    // The location that owns this mediator, set by it when it makes the mediator.
    void SetLocation(CMCDDbLocation* location) { m_location = location; }
    CMCDDbLocation* GetLocation() const { return m_location; }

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

    // Value records and targets, by key text and link text.
    typedef std::map<std::string, std::map<std::string, IMediatorParticipant*>> TargetTable;
    std::map<std::string, ParamValueTable> m_valueTables;
    TargetTable m_requestTargets;
    TargetTable m_responseTargets;
    CMCDDbLocation* m_location = nullptr;
};

#endif
