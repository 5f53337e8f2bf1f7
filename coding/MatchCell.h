// The matching cells: one per way a parameter's value is found in a response PDU. A matching
// method (coding/MatchFacade.h) creates one cell for one match and deletes it afterwards; the
// cell borrows the data mediator of the parameter's location and the database parameter.
#ifndef MCD_CODING_MATCHCELL_H
#define MCD_CODING_MATCHCELL_H

#include <cstdint>
#include <string>

#include "coding/MatchParamInfo.h"

class CDataMediator;
class CMCDDbParameter;

// MCD parameter-type codes that decide how a parameter is matched.
enum : std::uint32_t {
    kMatchParamValue = 0x7001,          // a value with its own data object
    kMatchParamReserved = 0x7002,       // reserved bits, not looked at
    kMatchParamCodedConst = 0x7003,     // the PDU must hold the coded constant
    kMatchParamPhysConst = 0x7004,      // the decoded value must equal the physical constant
    kMatchParamLengthKey = 0x7005,      // a length source
    kMatchParamMatchingRequest = 0x7006,// bytes repeated from the request
    kMatchParamTableKey = 0x7009,       // a structure source
    kMatchParamNrcConst = 0x7013,       // taken as matched, not looked at
};

// Data-type codes of database parameters that the matching framework tells apart.
enum : std::uint32_t {
    kMatchDataReserved = 2,         // written by the reserved cell
    kMatchDataField = 15,           // fields (also 28, 29 and 30)
    kMatchDataMultiplexer = 16,
    kMatchDataStructure = 17,
    kMatchDataTroubleCode = 20,
    kMatchDataPlaced = 21,          // placed, not decoded
    kMatchDataEndOfPduField = 22,
    kMatchDataTroubleCodeParams = 24,
    kMatchDataDynamicEndField = 28,
    kMatchDataDynamicLengthField = 29,
    kMatchDataStaticField = 30,
    kMatchDataNone = 255,
};

class IMatchCell {
public:
    virtual ~IMatchCell();

    // Matches the record's value and answers true on success. A byte or bit position of -1
    // asks the cell to resolve the position from the record and the mediator's value table.
    virtual bool Match(std::int32_t bytePos, std::int32_t bitPos, CMCDDbParameter* parameter,
                       MatchParamInfo& record) = 0;

    // True when the value's start lies inside the PDU; bytePos and bitPos then hold it. Never
    // reads outside the value table or the PDU text, whatever the record holds.
    virtual bool ResolvePosition(std::int32_t& bytePos, std::int32_t& bitPos, MatchParamInfo& record);
    // For a physical constant: a decoded value other than the constant turns IsMatched 1 into 0.
    // Always true.
    virtual bool CheckPhysConstant(MatchParamInfo& record, CMCDDbParameter* parameter);
    // out = the record that follows previous, bits wide; answers out.
    virtual MatchParamInfo& MakeNextRecord(MatchParamInfo& out, const MatchParamInfo& previous,
                                           std::int32_t bits);
    // out = a record at previous's position with the next ID, relative to previous; answers out.
    virtual MatchParamInfo& MakeSiblingRecord(MatchParamInfo& out, const MatchParamInfo& previous);

    void SetMediator(CDataMediator* mediator) { m_mediator = mediator; }
    CDataMediator* Mediator() const { return m_mediator; }

protected:
    // Matches the key parameter of a field or multiplexer at the key's own position relative to
    // the owner's record, through a facade, and answers the key's record (not yet filed).
    MatchParamInfo MatchKeyRecord(CMCDDbParameter* key, const MatchParamInfo& owner, std::int32_t keyBytePos,
                                  std::int32_t keyBitPos);

    CDataMediator* m_mediator = nullptr;
};

// Where a record's value starts, as the cells see it.
enum class RecordStart {
    Inside,   // the start lies inside the PDU
    AtEnd,    // exactly at the end of the PDU: only a value that may be empty is present there
    Outside,  // beyond the end, before the start, or after a value that is not present
};

// Places the record from the value table of its Key: BytePos and BitPos, and IsMatched 2 when
// the value it depends on is not present. A record without a BYTE-POSITION of its own follows the
// value before it in its list, at the byte after the last byte that value (and everything filed
// after it) occupies, or at its parent's start when it is the first of its list; its BIT-POSITION
// counts within that byte. Without a table, or with an empty one, the record starts at byte 0,
// bit 0. Positions given (neither -1) are taken as they are, a negative one as outside. bytePos
// and bitPos receive the start.
RecordStart LocateRecordStart(CDataMediator* mediator, std::int32_t& bytePos, std::int32_t& bitPos,
                              MatchParamInfo& record);

// A BYTE-POSITION or BIT-POSITION text of a data object: a signed 32-bit decimal integer.
bool ParsePositionText(const std::string& text, std::int32_t& value);

#endif
