// The parameters of a runtime request: the collections that hold them (the request's top level
// and the children of structured parameters), each parameter's value record, the values the
// client sets and those a source hands its target, and the matching of a PDU handed in. A
// collection owns its parameters; a parameter owns its children. The request, the database
// objects and the data mediator are borrowed. A parameter withdraws from the mediator when it
// is destroyed, so no source or target that has gone is ever reached.
#ifndef MCD_RUNTIME_REQUESTPARAMETER_H
#define MCD_RUNTIME_REQUESTPARAMETER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "coding/MatchParamInfo.h"
#include "coding/PduTextBuilder.h"
#include "database/DbParameter.h"
#include "database/MediatorParticipant.h"
#include "interface/IMCDDbRequest.h"
#include "interface/IMCDRequest.h"
#include "runtime/RequestParameterShared.h"

class CDataMediator;
class CMCDRequest;
class CMCDRequestParameter;

class CMCDRequestParameters : public asam::IMCDRequestParameters, public IPduTextParameters {
public:
    // Where the items come from: the database request's list, a list of database parameters
    // (children of a structure), or added one by one.
    enum Mode : std::int32_t { kRequestList = 0, kParameterList = 1, kAdded = 2 };

    CMCDRequestParameters(CMCDRequest* request, CDataMediator* mediator);
    ~CMCDRequestParameters();
    CMCDRequestParameters(const CMCDRequestParameters&) = delete;
    CMCDRequestParameters& operator=(const CMCDRequestParameters&) = delete;

    asam::mcd::MCDObjectType GetObjectType() override;
    std::uint32_t GetCount() override;
    void GetNames(NameSlot* names) override;
    asam::IMCDRequestParameter* GetItemByIndex(std::uint32_t index) override;
    asam::IMCDRequestParameter* GetItemByName(const std::string& name) override;

    // Builds the next parameter for the database parameter, named with "_n" unless n is -1. A
    // parameter that cannot be built leaves no index behind; BuildFailed reports it.
    void AddDbParameter(asam::IMCDDbParameter* parameter, std::int32_t n);

    // Matching a PDU handed in: the sources of the modes, the filling, and the entries of a
    // repeated field.
    void SetRequestList(asam::IMCDDbRequestParameters* list) { m_requestList = list; m_mode = kRequestList; }
    void SetParameterList(asam::IMCDDbParameters* list, std::int32_t parentId);
    void SetParentId(std::int32_t parentId) { m_parentId = parentId; }
    // Fills the collection (mode 0 or 1) by matching the text; false when it ended early.
    bool FillByMatching(const SharedPduText& pduText);
    // Registers entry a (mode 2) and creates and matches its parameter.
    void MatchEntry(asam::IMCDDbParameter* parameter, std::int32_t n, const SharedPduText& pduText);

    // True when any parameter reports HasError, or a parameter could not be built.
    bool AnyError();
    bool BuildFailed() const { return m_buildFailed; }
    // The parameter at a position, or null; never raises.
    CMCDRequestParameter* Find(std::uint32_t index) const;
    // The parameters in name order.
    std::vector<CMCDRequestParameter*> Parameters() const;

    CMCDRequest* Request() const { return m_request; }
    CDataMediator* Mediator() const { return m_mediator; }
    const std::string& KeyText() const;
    std::int32_t ParentId() const { return m_parentId; }
    IMediatorCollection* AsMediatorCollection() { return &m_mediatorView; }

    std::uint32_t GetPduCount() override { return GetCount(); }
    IPduTextParameter* GetPduItem(std::uint32_t index) override;

private:
    void Enter(std::uint32_t index, const std::string& name, const boost::shared_ptr<CMCDRequestParameter>& made);

    CMCDRequest* m_request;
    CDataMediator* m_mediator;
    std::int32_t m_mode = kAdded;
    asam::IMCDDbParameters* m_parameterList = nullptr;
    asam::IMCDDbRequestParameters* m_requestList = nullptr;
    std::map<std::uint32_t, asam::IMCDDbParameter*> m_added;
    std::map<std::uint32_t, std::string> m_index;
    std::map<std::string, boost::shared_ptr<CMCDRequestParameter>> m_names;
    std::int32_t m_parentId = -1;
    bool m_buildFailed = false;
    MediatorCollectionView<CMCDRequestParameters> m_mediatorView{*this};
};

class CMCDRequestParameter : public asam::IMCDRequestParameter,
                             public IMediatorParticipant,
                             public IPduTextParameter {
public:
    // Mode 1: a database parameter; mode 0: an item of a database request's list.
    CMCDRequestParameter(CMCDRequestParameters* owner, CMCDDbParameter* parameter);
    CMCDRequestParameter(CMCDRequestParameters* owner, asam::IMCDDbRequestParameter* parameter);
    // Withdraws from the mediator.
    ~CMCDRequestParameter();
    CMCDRequestParameter(const CMCDRequestParameter&) = delete;
    CMCDRequestParameter& operator=(const CMCDRequestParameter&) = delete;

    asam::mcd::MCDObjectType GetObjectType() override;
    void GetDescription(char* description) override;
    void GetLongName(char* longName) override;
    void GetShortName(char* shortName) override;
    std::uint32_t GetDataType() override;
    CMCDDbParameter* GetDbObject() override { return m_dbParameter; }
    asam::IMCDDbUnit* GetDbUnit() override;
    void GetValue(LongValueText* value) override;
    void AddItems(std::uint32_t count) override;
    asam::IMCDRequestParameters* GetParameters() override { return m_children.get(); }
    void SetValueChecked(const LongValueText* value) override;
    void SetValue(const LongValueText* value) override;
    bool HasError() override;
    std::int32_t GetBitLength() override;

    // The participant's side.
    MatchParamInfo& GetValueRecord() override { return m_record; }
    void SetChangeCallback(void* userData, ValueChangedFunction function) override { m_callback.Bind(userData, function); }
    IMediatorCollection* GetOwningCollection() override;
    void ApplySourceValue(MatchParamInfo source, std::int32_t kind) override;
    void TakeValueRecord(const MatchParamInfo&) override {}
    IMediatorParticipant* ResolveParamSnref() override { return nullptr; }

    // The builder's side.
    IPduTextParameters* GetPduChildren() override { return m_children.get(); }
    CMCDDbParameter* GetPduDbParameter() override { return m_dbParameter; }
    const MatchParamInfo& GetPduValueRecord() override { return m_record; }

    // Building (collections and AddDbParameter).
    bool HasEngineChildren();
    void InitValue();
    // The children from the list for the key text (empty: the parameter's own list).
    asam::IMCDDbParameters* ChildList(const std::string& key);
    // A new collection of the list's parameters replaces the children; a failure keeps them.
    void BuildChildren(asam::IMCDDbParameters* list);

    // Matching a PDU handed in.
    void Prepare(const SharedPduText& pduText);
    void Match();

    MatchParamInfo& ValueRecord() { return m_record; }
    const boost::shared_ptr<CMCDRequestParameters>& Children() const { return m_children; }
    CMCDRequestParameters* Owner() const { return m_owner; }
    std::uint32_t ParameterTypeCode();
    // Re-enters the parameter's target registrations (its own and its children's).
    void RegisterAgain();

private:
    // The database object whose names and description the parameter answers.
    asam::IMCDDbParameter* NamedSource() const;
    void Set(const LongValueText* value, bool check);
    void Propagate();
    void RegisterTarget(const std::string& link);
    void RegisterLengthReference();
    void ApplyLength(const MatchParamInfo& source);
    void ApplyStructureKey(const MatchParamInfo& source);
    std::string KeyTypeText(const MatchParamInfo& source);
    void Place();
    void MatchStructure();
    void MatchRepeatedField();
    void MatchKeyedStructure();
    void SumChildren();
    void MarkInError(const char* reason);

    CMCDRequestParameters* m_owner;
    std::int32_t m_mode;
    CMCDDbParameter* m_dbParameter = nullptr;
    asam::IMCDDbRequestParameter* m_requestParameter = nullptr;
    boost::shared_ptr<CMCDRequestParameters> m_children;
    MatchParamInfo m_record;
    std::int32_t m_repeat = 1;
    ChangeCallback m_callback;
    std::string m_targetLink;
    std::uint32_t m_dataType = 0;
    std::uint32_t m_parameterType = 0;
    bool m_typesKnown = false;
    signed char m_engineChildren = -1;
};

#endif
