// The parameters of a runtime response: how a response builds them from its database response
// (undecoded) or decodes them from its PDU text, and how it asks them for its own error state and
// length. A response owns the collection it is handed; the collection owns its parameters, each
// parameter its children. The database objects and the data mediator are borrowed. Parameters
// withdraw from the mediator when they are destroyed, so no source or target that has gone is
// ever reached.
#ifndef MCD_RUNTIME_RESPONSEPARAMETER_H
#define MCD_RUNTIME_RESPONSEPARAMETER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "coding/MatchParamInfo.h"
#include "coding/PduTextBuilder.h"
#include "database/DbParameter.h"
#include "database/MediatorParticipant.h"
#include "interface/IMCDDbResponse.h"
#include "interface/IMCDResponseParameter.h"
#include "runtime/RequestParameterShared.h"

class CDataMediator;
class CMCDResponseParameter;

// The collection of the parameters of a response, or of the children of a structured response
// parameter. It owns its parameters through its name map; the database objects, the mediator and
// its parent parameter are borrowed. Source form 0 reads a database response's list, form 1 the
// child parameters of a database parameter, form 2 the explicit list filled by AddDbParameter
// and AddDbParameterWithText.
class CMCDResponseParameters : public asam::IMCDResponseParameters, public IPduTextParameters {
public:
    enum SourceForm : std::int32_t { kResponseList = 0, kParameterList = 1, kExplicitList = 2 };

    CMCDResponseParameters(const std::string& keyText, CDataMediator* mediator, CMCDResponseParameter* parent);
    ~CMCDResponseParameters();
    CMCDResponseParameters(const CMCDResponseParameters&) = delete;
    CMCDResponseParameters& operator=(const CMCDResponseParameters&) = delete;

    asam::mcd::MCDObjectType GetObjectType() override;
    std::uint32_t GetCount() override;
    // Distinct names in position order, never more than GetCount.
    void GetNames(NameSlot* names) override;
    asam::IMCDResponseParameter* GetItemByIndex(std::uint32_t index) override;
    asam::IMCDResponseParameter* GetItemByName(const std::string& name) override;
    std::uint32_t GetTotalBitLength() override;

    // The source of the decoding loop.
    void SetResponseSource(asam::IMCDDbResponseParameters* list, const std::string& pduText);
    void SetSource(asam::IMCDDbParameters* list, const SharedPduText& pduText, std::int32_t parentId);
    // Builds an undecoded parameter at the next position (name suffix "_n" unless n is -1).
    void AddDbParameter(asam::IMCDDbParameter* parameter, std::int32_t n);
    // Enters the next position for DecodeElement to make and decode.
    void AddDbParameterWithText(asam::IMCDDbParameter* parameter, const SharedPduText& pduText,
                                std::int32_t parentId, std::int32_t n);
    std::int32_t NextRecordId();

    // Decodes every parameter of the source. A failure ends the loop: the parameters entered
    // so far stay and DecodeFailed reports it.
    void DecodeAll();
    // Makes and decodes the parameter at position p of the explicit list; 0 when nothing was.
    std::int32_t DecodeElement(std::uint32_t p);

    // True when a decoding of this collection ended early, so parameters may be missing.
    bool DecodeFailed() const { return m_decodeFailed; }
    // True when any parameter reports HasError, or the decoding ended early.
    bool AnyError();
    // The parameter at a position, or null; never raises.
    CMCDResponseParameter* Find(std::uint32_t index) const;
    // The parameters in position order, each once.
    std::vector<CMCDResponseParameter*> Parameters() const;

    const std::string& KeyText() const { return m_key; }
    CDataMediator* Mediator() const { return m_mediator; }
    CMCDResponseParameter* Parent() const { return m_parent; }
    IMediatorCollection* AsMediatorCollection() { return &m_mediatorView; }

    std::uint32_t GetPduCount() override;
    IPduTextParameter* GetPduItem(std::uint32_t index) override;

private:
    friend class CMCDResponseParameter;
    struct ExplicitEntry {
        asam::IMCDDbParameter* parameter;
        SharedPduText pduText;
        std::int32_t parentId;
    };
    std::string NameWithSuffix(asam::IMCDDbParameter* parameter, std::int32_t n, bool& named);
    std::uint32_t EnterExplicit(asam::IMCDDbParameter* parameter, std::int32_t n);
    // Enters the parameter under its name unless the name is taken; answers whether it did.
    bool Enter(const std::string& name, const boost::shared_ptr<CMCDResponseParameter>& parameter);
    void IndexPosition(std::uint32_t position, const std::string& name);
    void DecodeLoop();

    std::string m_key;
    CDataMediator* m_mediator;
    CMCDResponseParameter* m_parent;
    std::int32_t m_form = kExplicitList;
    asam::IMCDDbResponseParameters* m_responseList = nullptr;
    asam::IMCDDbParameters* m_parameterList = nullptr;
    std::map<std::uint32_t, ExplicitEntry> m_explicit;
    std::map<std::uint32_t, std::string> m_index;
    std::map<std::string, boost::shared_ptr<CMCDResponseParameter>> m_names;
    SharedPduText m_pduText;
    std::int32_t m_parentId = -1;
    bool m_decodeFailed = false;
    MediatorCollectionView<CMCDResponseParameters> m_mediatorView{*this};  // as the mediator sees it
};

// One parameter of a response: a database parameter (kind 1) or a database response parameter
// of a top-level list (kind 0), the value record that decoding fills, and its children when it
// is structured. The collection that holds it owns it; it owns its children.
class CMCDResponseParameter : public asam::IMCDResponseParameter,
                              public IMediatorParticipant,
                              public IPduTextParameter {
public:
    CMCDResponseParameter(CMCDResponseParameters* owner, asam::IMCDDbParameter* parameter);
    CMCDResponseParameter(CMCDResponseParameters* owner, asam::IMCDDbResponseParameter* parameter);
    // Withdraws from the mediator: no source value reaches it, and it reaches no target.
    ~CMCDResponseParameter();
    CMCDResponseParameter(const CMCDResponseParameter&) = delete;
    CMCDResponseParameter& operator=(const CMCDResponseParameter&) = delete;

    asam::mcd::MCDObjectType GetObjectType() override;
    void GetDescription(char* description) override;
    void GetLongName(char* longName) override;
    void GetShortName(char* shortName) override;
    std::uint32_t GetDataType() override;
    CMCDDbParameter* GetDbObject() override;
    asam::IMCDDbUnit* GetDbUnit() override;
    void GetValue(LongValueText* value) override;
    void AddItems(std::uint32_t count) override;
    asam::IMCDResponseParameters* GetParameters() override;
    bool HasChildError() override;
    bool HasError() override;
    void SetValue(const LongValueText* value) override;
    std::uint32_t GetBitLength() override;

    // The participant's side, as the mediator sees it.
    MatchParamInfo& GetValueRecord() override { return m_record; }
    void SetChangeCallback(void* userData, ValueChangedFunction function) override;
    IMediatorCollection* GetOwningCollection() override;
    void ApplySourceValue(MatchParamInfo source, std::int32_t kind) override;
    void TakeValueRecord(const MatchParamInfo& record) override;
    IMediatorParticipant* ResolveParamSnref() override;

    MatchParamInfo& ValueRecord() { return m_record; }
    // Calls the change callback, when one is bound, with a copy of the record.
    void NotifyChanged(std::int32_t kind);

    // Decoding (the decoding loop and the structured drivers).
    void InitRecord(const SharedPduText& pduText);
    void InitRecordFromDb();
    void RegisterLengthKeyTarget();
    std::int32_t Decode();
    void ResolvePosition(MatchParamInfo& record);
    void BuildChildren(asam::IMCDDbParameters* list);
    asam::IMCDDbParameters* GetChildDbParameters(const std::string& key);
    bool HasMatchedLeaf();
    // Marks the parameter as failed: a driver or the engine raised while it was decoded.
    void MarkFailed();

    CMCDDbParameter* DbParameter() const { return m_dbParameter; }
    OdxParameterElement* EngineElement() const;
    CMCDResponseParameters* Owner() const { return m_owner; }
    const boost::shared_ptr<CMCDResponseParameters>& Children() const { return m_children; }
    void ReplaceChildren(const boost::shared_ptr<CMCDResponseParameters>& children);
    std::uint32_t DataTypeCode();
    std::uint32_t ParameterTypeCode();

    IPduTextParameters* GetPduChildren() override;
    CMCDDbParameter* GetPduDbParameter() override { return m_dbParameter; }
    const MatchParamInfo& GetPduValueRecord() override { return m_record; }
    std::uint32_t GetPduDataType() override { return DataTypeCode(); }
    bool HasPduMatchedLeaf() override { return HasMatchedLeaf(); }

private:
    friend class CMCDResponseParameters;

    CMCDResponseParameters* m_owner;
    std::int32_t m_kind;
    asam::IMCDDbParameter* m_interfaceParameter = nullptr;
    asam::IMCDDbResponseParameter* m_responseParameter = nullptr;
    CMCDDbParameter* m_dbParameter = nullptr;
    boost::shared_ptr<CMCDResponseParameters> m_children;
    MatchParamInfo m_record;
    std::int32_t m_repetition = 1;
    bool m_decoded = false;
    bool m_failed = false;       // decoding raised, or a length source gave no valid length
    bool m_readChildren = false; // the children were built by reading, not by decoding
    ChangeCallback m_callback;
    std::uint32_t m_dataType = 0;
    bool m_dataTypeKnown = false;
    boost::mutex m_mutex;
};

// The parameters of a database response built without decoding (a response whose PDU text is
// empty): each parameter of its list, in list order, with the values the database gives. Null
// when the response has no parameter list or building fails; nothing is kept then.
boost::shared_ptr<CMCDResponseParameters> BuildResponseParameters(asam::IMCDDbResponse* dbResponse,
                                                                  const std::string& keyText,
                                                                  CDataMediator* mediator);

// The parameters of a database response decoded from a non-empty PDU text under the response's
// key text. Before decoding, the key's value table and target entries are dropped from the
// mediator; afterwards its value table is dropped again, so each parameter's own record is the
// only copy. Null when decoding cannot be set up (no parameter list): the caller keeps what it
// had. A failure inside the decoding ends it; the parameters decoded so far stay.
boost::shared_ptr<CMCDResponseParameters> DecodeResponseParameters(asam::IMCDDbResponse* dbResponse,
                                                                   const std::string& pduText,
                                                                   const std::string& keyText,
                                                                   CDataMediator* mediator);

// Drops the key's value table and target entries from the mediator; for a response that is
// destroyed or decoded again. Never throws.
void ReleaseResponseKey(CDataMediator* mediator, const std::string& keyText) noexcept;

// The collection as the client sees it; null for null.
asam::IMCDResponseParameters* ResponseParametersInterface(CMCDResponseParameters* parameters);

// True when any parameter of the collection reports HasError; a null collection is in error.
// Never throws, never changes what a parameter reports.
bool ResponseParametersHaveError(CMCDResponseParameters* parameters) noexcept;

// Sum of the parameters' bit lengths (unsigned 32-bit); 0 for null. Never throws.
std::uint32_t ResponseParametersBitLength(CMCDResponseParameters* parameters) noexcept;

#endif
