// The runtime diagnostic-communication primitives of a runtime logical link. The collection
// names each primitive "#RtGen_<database short name>_<n>" with a running number n counted from
// 0 and never reused, and reports each one to the registry its link binds. A primitive makes its
// request on first use and keeps the response text handed to it in its result.
#ifndef MCD_RUNTIME_DIAGCOMPRIMITIVE_H
#define MCD_RUNTIME_DIAGCOMPRIMITIVE_H

#include <cstdint>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "interface/IMCDDiagComPrimitive.h"
#include "system/FreeHelper.h"

class CDataMediator;
class CMCDDLogicalLink;
class CMCDRequest;
class CMCDResult;

class CMCDDiagComPrimitive : public asam::IMCDDiagComPrimitive {
public:
    CMCDDiagComPrimitive(const std::string& runtimeName, asam::IMCDDbDiagComPrimitive* dbPrimitive,
                         CDataMediator* mediator);
    ~CMCDDiagComPrimitive();
    CMCDDiagComPrimitive(const CMCDDiagComPrimitive&) = delete;
    CMCDDiagComPrimitive& operator=(const CMCDDiagComPrimitive&) = delete;

    asam::mcd::MCDObjectType GetObjectType() override { return asam::mcd::eMCDDIAGCOMPRIMITIVE; }
    void GetDescription(char* description) override;
    void GetLongName(char* longName) override;
    void GetShortName(char* shortName) override;
    asam::IMCDRequest* GetRequest() override;
    asam::IMCDResult* SetResponseText(const std::string& text) override;

    asam::IMCDDbDiagComPrimitive* DbPrimitive() const { return m_dbPrimitive; }
    CDataMediator* Mediator() const { return m_mediator; }
    const std::string& RuntimeName() const { return m_runtimeName; }

private:
    std::string m_runtimeName;
    asam::IMCDDbDiagComPrimitive* m_dbPrimitive;
    boost::shared_ptr<CMCDResult> m_result;
    boost::shared_ptr<CMCDRequest> m_request;
    boost::mutex m_mutex;
    CDataMediator* m_mediator;
};

class CMCDDiagComPrimitives : public asam::IMCDDiagComPrimitives {
public:
    explicit CMCDDiagComPrimitives(CMCDDLogicalLink* link) : m_link(link) {}
    ~CMCDDiagComPrimitives();
    CMCDDiagComPrimitives(const CMCDDiagComPrimitives&) = delete;
    CMCDDiagComPrimitives& operator=(const CMCDDiagComPrimitives&) = delete;

    asam::mcd::MCDObjectType GetObjectType() override { return asam::mcd::eMCDDIAGCOMPRIMITIVES; }
    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(m_primitives.size()); }
    void GetNames(NameSlot* names) override;
    asam::IMCDDiagComPrimitive* AddByDbObject(asam::IMCDDbDiagComPrimitive* dbPrimitive) override;
    asam::IMCDDiagComPrimitive* GetItemByName(const std::string& name) override;
    void RemoveByName(const std::string& name) override;

    // Bound by the link to the registry of its location.
    void SetRegistration(UseReport report) { m_register = std::move(report); }
    CMCDDLogicalLink* Link() const { return m_link; }

private:
    CMCDDLogicalLink* m_link;
    std::map<std::string, boost::shared_ptr<CMCDDiagComPrimitive>> m_primitives;
    std::uint32_t m_runningNumber = 0;
    UseReport m_register;
};

#endif
