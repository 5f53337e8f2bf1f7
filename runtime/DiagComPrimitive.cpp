/*
 * Holds the primitives that a runtime link creates from database objects, together with the
 * request and result each one hands out. The collection makes a numbered name, stores the
 * primitive under it and reports the addition through the callback that the link binds before it
 * gives the collection out. A primitive makes its request on the first GetRequest and its result
 * on the first SetResponseText, and keeps both. Callers get raw pointers, while the shared
 * pointers stay here.
 */
#include "runtime/DiagComPrimitive.h"

#include <boost/make_shared.hpp>

#include "database/DbDiagComPrimitive.h"
#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/MCDException.h"
#include "runtime/KeyText.h"
#include "runtime/LogicalLink.h"
#include "runtime/Request.h"
#include "runtime/Result.h"
#include "system/ErrorRaise.h"
#include "system/TextHelpers.h"

// --- CMCDDiagComPrimitive ---

CMCDDiagComPrimitive::CMCDDiagComPrimitive(const std::string& runtimeName, asam::IMCDDbDiagComPrimitive* dbPrimitive,
                                           CDataMediator* mediator)
    : m_runtimeName(runtimeName), m_dbPrimitive(dbPrimitive), m_mediator(mediator)
{
}

CMCDDiagComPrimitive::~CMCDDiagComPrimitive() = default;

void CMCDDiagComPrimitive::GetDescription(char* description)
{
    Guarded(asam::mcd::eDB_INTERFACE_REMOVED, mcderr::kProgramViolation, ErrorSite(*this, "::GetDescription"),
            [&] { m_dbPrimitive->GetDescription(description); });
}

void CMCDDiagComPrimitive::GetLongName(char* longName)
{
    Guarded(asam::mcd::eDB_INTERFACE_REMOVED, mcderr::kProgramViolation, ErrorSite(*this, "::GetLongName"),
            [&] { m_dbPrimitive->GetLongName(longName); });
}

void CMCDDiagComPrimitive::GetShortName(char* shortName) { CopyName(shortName, m_runtimeName); }

// The lock covers both the check and the creation, so two threads calling at once get the same
// request instead of one replacing the other's.
asam::IMCDRequest* CMCDDiagComPrimitive::GetRequest()
{
    boost::mutex::scoped_lock lock(m_mutex);
    if (m_request)
        return m_request.get();
    // Database errors (0xE013: no request) reach the caller; the next call asks again.
    asam::IMCDDbRequest* dbRequest = m_dbPrimitive->GetDbRequest();
    // The database call above stays outside this fallback so that its error can reach the caller.
    // A failure to build the request gives null and leaves m_request empty.
    return OrFallback<asam::IMCDRequest*>(nullptr, [&] {
        m_request = boost::make_shared<CMCDRequest>(dbRequest, NewUuidText(), m_mediator);
        return m_request.get();
    });
}

// The first text creates the result and later texts go into the same object, so a pointer returned
// earlier stays valid.
asam::IMCDResult* CMCDDiagComPrimitive::SetResponseText(const std::string& text)
{
    return OrFallback<asam::IMCDResult*>(nullptr, [&] {
        if (!m_result)
            m_result = boost::make_shared<CMCDResult>(this, text, m_mediator);
        else
            m_result->SetText(text);
        return m_result.get();
    });
}

// --- CMCDDiagComPrimitives ---

CMCDDiagComPrimitives::~CMCDDiagComPrimitives() = default;

// The caller's array needs GetCount slots. Names come in the map's text order, not in order of
// creation: "#RtGen_Read_10" precedes "#RtGen_Read_2".
void CMCDDiagComPrimitives::GetNames(NameSlot* names)
{
    Guarded(asam::mcd::eDB_INTERFACE_REMOVED, mcderr::kParameterization, ErrorSite(*this, "::GetNames"), [&] {
        if (!names)
            throw mcderr::Failure();
        std::size_t slot = 0;
        for (const auto& primitive : m_primitives)
            CopyName(names[slot++], primitive.first);
    });
}

asam::IMCDDiagComPrimitive* CMCDDiagComPrimitives::AddByDbObject(asam::IMCDDbDiagComPrimitive* dbPrimitive)
{
    std::string runtimeName;
    try {
        if (!dbPrimitive)
            return nullptr;
        NameSlot shortName = {};
        dbPrimitive->GetShortName(shortName);
        shortName[sizeof shortName - 1] = '\0';
        const std::string dbShortName = shortName;
        const std::uint32_t number = m_runningNumber++;
        runtimeName = MakeRuntimeGeneratedName(shortName, static_cast<std::int32_t>(number));
        // A database object of another implementation fails the cast, and its primitive is made
        // with a null mediator.
        auto* dbObject = dynamic_cast<CMCDDbDiagComPrimitive*>(dbPrimitive);
        auto primitive = boost::make_shared<CMCDDiagComPrimitive>(runtimeName, dbPrimitive,
                                                                  dbObject ? dbObject->Mediator() : nullptr);
        if (!m_primitives.emplace(runtimeName, primitive).second) {
            runtimeName.clear();
            return nullptr;
        }
        // Reported after the insertion; if the report throws, the handler below takes the entry
        // out again, so no unreported primitive stays listed.
        m_register(RuntimeUseRecord(ASAM_MCD_Memory::kRuntimePrimitiveCollection, this, runtimeName, dbShortName));
        return primitive.get();
    } catch (...) {
        // The collection keeps nothing of the failed call; the running number stays used.
        if (!runtimeName.empty())
            m_primitives.erase(runtimeName);
        return nullptr;
    }
}

asam::IMCDDiagComPrimitive* CMCDDiagComPrimitives::GetItemByName(const std::string& name)
{
    auto found = m_primitives.find(name);
    if (found == m_primitives.end())
        RaiseError(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kParameterization, ErrorSite(*this, "::GetItemByName"));
    return found->second.get();
}

// Drops the collection's reference, so a pointer got earlier from AddByDbObject or GetItemByName
// must no longer be used. An unknown name erases nothing and counts as a failure.
void CMCDDiagComPrimitives::RemoveByName(const std::string& name)
{
    Guarded(asam::mcd::eDB_OBJECT_LOCKED, mcderr::kProgramViolation, ErrorSite(*this, "::RemoveByName"), [&] {
        if (m_primitives.erase(name) == 0)
            throw mcderr::Failure();
    });
}
