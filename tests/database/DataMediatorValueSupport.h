// Hand-made runtime parameters for the data mediator's value and propagation tests: each keeps
// its record and callback, a database parameter over a fake engine parameter, and what it
// received; it withdraws itself from the mediator it knows when it is destroyed.
#ifndef MCD_TESTS_DATABASE_DATAMEDIATORVALUESUPPORT_H
#define MCD_TESTS_DATABASE_DATAMEDIATORVALUESUPPORT_H

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/DataMediator.h"
#include "database/DbParameter.h"
#include "database/MediatorParticipant.h"
#include "support/FakeParameterEngine.h"

namespace mediatortest {

class Participant;

// An owning collection of participants, in order.
class Collection : public IMediatorCollection {
public:
    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(items.size()); }
    IMediatorParticipant* GetItemByIndex(std::uint32_t index) override;
    std::vector<Participant*> items;
};

class Participant : public IMediatorParticipant {
public:
    struct Received {
        MatchParamInfo record;
        std::int32_t kind;
    };

    // A parameter of the MCD type and database data type under the key and link text.
    Participant(CDataMediator* mediator, std::uint32_t parameterType, std::uint32_t dbDataType,
                const std::string& key, const std::string& lookupText)
        : m_mediator(mediator)
    {
        engine.parameterType = parameterType;
        engine.dataType = dbDataType;
        db.SetEngineElement(&engine);
        db.SetContext(mediator);
        record.Key = key;
        record.LookupText = lookupText;
    }
    ~Participant() override
    {
        if (m_mediator)
            m_mediator->WithdrawParticipant(this);
    }

    // Sets the value as a runtime source does: into its record, then reported through its callback.
    void ReceiveValue(const std::string& phy)
    {
        record.Phy = phy;
        if (callback)
            callback(userData, record, kind);
    }

    MatchParamInfo& GetValueRecord() override { return record; }
    void SetChangeCallback(void* data, ValueChangedFunction function) override
    {
        userData = data;
        callback = function;
    }
    IMediatorCollection* GetOwningCollection() override { return owner; }
    CMCDDbParameter* GetDbObject() override { return &db; }
    std::uint32_t GetDataType() override { return runtimeDataType; }
    void ApplySourceValue(MatchParamInfo value, std::int32_t sourceKind) override
    {
        received.push_back({std::move(value), sourceKind});
        if (onApply)
            onApply();
    }
    void TakeValueRecord(const MatchParamInfo& value) override
    {
        record = value;
        ++taken;
    }
    IMediatorParticipant* ResolveParamSnref() override { return referenced; }

    testsupport::FakeParameter engine{"Param"};
    CMCDDbParameter db;
    MatchParamInfo record;
    void* userData = nullptr;
    ValueChangedFunction callback = nullptr;
    std::int32_t kind = kSourceKindLength;       // the kind it reports with
    std::uint32_t runtimeDataType = 11;
    Collection* owner = nullptr;
    IMediatorParticipant* referenced = nullptr;
    std::vector<Received> received;
    int taken = 0;
    std::function<void()> onApply;               // runs inside ApplySourceValue

private:
    CDataMediator* m_mediator;
};

inline IMediatorParticipant* Collection::GetItemByIndex(std::uint32_t index)
{
    return index == 0 || index > items.size() ? nullptr : items[index - 1];
}

}  // namespace mediatortest

#endif
