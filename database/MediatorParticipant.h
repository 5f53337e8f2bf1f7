// The runtime parameter as the data mediator reaches it: its value record, its change callback,
// the collection that owns it and the few operations propagation needs. Runtime request and
// response parameters implement it; the mediator only refers to participants, it never owns,
// makes or destroys one. A participant that ends while the mediator knows it calls
// CDataMediator::WithdrawParticipant from its destructor.
#ifndef MCD_DATABASE_MEDIATORPARTICIPANT_H
#define MCD_DATABASE_MEDIATORPARTICIPANT_H

#include <cstdint>

#include "coding/MatchParamInfo.h"

class CMCDDbParameter;
class IMediatorParticipant;

// Source kinds that a value source hands to its target.
enum : std::int32_t {
    kSourceKindLength = 0,       // the coded value is a length in bytes
    kSourceKindStructureKey = 1, // the value selects a structure
    kSourceKindReferenced = 3,   // a trouble-code or referenced value
    kSourceKindOther = -1,
};

// MCD parameter types of value sources, and the data types of parameters that stand for a
// source elsewhere.
enum : std::uint32_t {
    kMediatorLengthKeyType = 0x7005,   // its coded value is a length in bytes
    kMediatorTableKeyType = 0x7009,    // its value selects a structure
    kMediatorMultiplexerData = 16,     // a multiplexer: the last item of its collection
    kMediatorReferencedData = 24,      // chosen by a trouble-code value: the parameter it names
};

// The change callback of a participant: called with the user data set with it, a copy of the
// source's value record and the source kind, on the thread that set the source's value.
typedef void (*ValueChangedFunction)(void* userData, MatchParamInfo record, std::int32_t kind);

// The collection that owns a participant; items numbered from 1.
class IMediatorCollection {
public:
    virtual std::uint32_t GetCount() = 0;
    // Null when there is no item at that position.
    virtual IMediatorParticipant* GetItemByIndex(std::uint32_t index) = 0;

    virtual ~IMediatorCollection() = default;
};

class IMediatorParticipant {
public:
    // The participant's own, embedded value record.
    virtual MatchParamInfo& GetValueRecord() = 0;
    // Sets both members of the change callback; the participant calls function(userData, its
    // record, kind) whenever it receives a value.
    virtual void SetChangeCallback(void* userData, ValueChangedFunction function) = 0;
    // The collection that holds the participant, or null.
    virtual IMediatorCollection* GetOwningCollection() = 0;
    // The database parameter the participant was made from, or null.
    virtual CMCDDbParameter* GetDbObject() = 0;
    // The data-type code of the runtime parameter itself.
    virtual std::uint32_t GetDataType() = 0;
    // Receives a source's value record (a target's side of propagation).
    virtual void ApplySourceValue(MatchParamInfo record, std::int32_t kind) = 0;
    // Replaces the participant's value record (response parameters; request parameters ignore it).
    virtual void TakeValueRecord(const MatchParamInfo& record) = 0;
    // The parameter this one refers to by name, or null (response parameters; null on requests).
    virtual IMediatorParticipant* ResolveParamSnref() = 0;

    virtual ~IMediatorParticipant() = default;
};

#endif
