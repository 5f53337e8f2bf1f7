// Use-count registries of database objects: `CFreeHelper` (one per runtime project) for the
// database logical links, `CComFreeHelper` (one per database location) for the database
// primitives and the runtime primitive collections that use them. Their registrations keep
// nothing, so the release look-ups find no entry; the release paths act on entries all the same.
#ifndef MCD_SYSTEM_FREEHELPER_H
#define MCD_SYSTEM_FREEHELPER_H

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>

#include "interface/IMCDObject.h"

// A collection that can drop one cached item by name (and give its engine element back).
class INamedItemRemoval {
public:
    virtual void RemoveItemByName(const std::string& name) = 0;

protected:
    ~INamedItemRemoval() = default;
};

// A report of one use, passed by value to the registry that takes it.
struct ASAM_MCD_Memory {
    enum Kind : std::int32_t {
        kRuntimeLogicalLink = 0,
        kRuntimePrimitiveCollection = 2,
        kDbDiagComPrimitive = 3,
        kDbDataPrimitive = 4,
    };
    std::int32_t id = 0;
    std::int32_t kind = 0;
    asam::IMCDObject* object = nullptr;  // the runtime object or collection; null for database kinds
    std::string runtimeName;
    std::string dbShortName;
    std::vector<std::string> names;
};

typedef std::function<void(ASAM_MCD_Memory)> UseReport;
typedef std::function<bool(ASAM_MCD_Memory)> ReleaseQuestion;

class CBaseFreeHelper {
public:
    virtual ~CBaseFreeHelper() = default;
};

namespace freehelper {
struct ByShortName {};
struct ById {};
typedef boost::multi_index_container<
    ASAM_MCD_Memory,
    boost::multi_index::indexed_by<
        boost::multi_index::ordered_non_unique<
            boost::multi_index::tag<ByShortName>,
            boost::multi_index::member<ASAM_MCD_Memory, std::string, &ASAM_MCD_Memory::dbShortName>>,
        boost::multi_index::ordered_non_unique<
            boost::multi_index::tag<ById>,
            boost::multi_index::member<ASAM_MCD_Memory, std::int32_t, &ASAM_MCD_Memory::id>>>>
    Registry;
}  // namespace freehelper

class CFreeHelper : public CBaseFreeHelper {
public:
    // The database logical-link collection built last.
    void RegisterDBLL(INamedItemRemoval* dbLogicalLinks);
    void RegisterDbLogicalLinkUse(ASAM_MCD_Memory record);
    // True when the database logical link of the record is no longer used.
    bool ReleaseDbLogicalLink(ASAM_MCD_Memory record);

private:
    INamedItemRemoval* m_dbLogicalLinks = nullptr;
    freehelper::Registry m_registry;
    std::string m_name;
    std::mutex m_mutex;
};

class CComFreeHelper : public CBaseFreeHelper {
public:
    void SetDiagComPrimitives(INamedItemRemoval* primitives) { m_diagComPrimitives = primitives; }
    void SetDataPrimitives(INamedItemRemoval* primitives) { m_dataPrimitives = primitives; }
    void RegisterDiagComUse(ASAM_MCD_Memory record);
    void RemoveDiagCom(ASAM_MCD_Memory record);
    void RemoveDiagComs(ASAM_MCD_Memory entry);
    // Runs under the primitive registry mutex, which the caller holds.
    void RemoveDbDiagCom(const ASAM_MCD_Memory& entry);

private:
    INamedItemRemoval* m_diagComPrimitives = nullptr;
    INamedItemRemoval* m_dataPrimitives = nullptr;
    freehelper::Registry m_collections;
    std::mutex m_collectionsMutex;
    freehelper::Registry m_primitives;
    std::mutex m_primitivesMutex;
};

#endif
