// Engine codes that decide how a response parameter is built and decoded: data-type codes
// (GetDataType), MCD parameter types (GetParameterType) and the source kinds a value source
// hands its target. One table for the runtime's decoding; the numbers are the engine's.
#ifndef MCD_RUNTIME_DECODECODES_H
#define MCD_RUNTIME_DECODECODES_H

#include <cstdint>

namespace decodecode {

// Data-type codes.
constexpr std::uint32_t kStaticFieldType = 15;    // a field (with 22, 28, 29, 30)
constexpr std::uint32_t kMultiplexer = 16;
constexpr std::uint32_t kStructure = 17;
constexpr std::uint32_t kTroubleCode = 20;
constexpr std::uint32_t kPlacedOnly = 21;          // placed, never decoded
constexpr std::uint32_t kRepeatedField = 22;       // a field whose items are numbered on AddItems
constexpr std::uint32_t kEnvironmentData = 24;     // parameters chosen by a trouble-code value
constexpr std::uint32_t kTableStructure = 26;      // a structure chosen by a table key
constexpr std::uint32_t kFieldType28 = 28;
constexpr std::uint32_t kFieldType29 = 29;
constexpr std::uint32_t kFieldType30 = 30;
constexpr std::uint32_t kNoDataType = 255;

// True for every code that a structured driver decodes (21 included: it is placed as one).
constexpr bool IsStructured(std::uint32_t d)
{
    return d == 15 || d == 16 || d == 17 || d == 21 || d == 22 || d == 24 || d == 26 || d == 28 ||
           d == 29 || d == 30;
}
constexpr bool IsField(std::uint32_t d) { return d == 15 || d == 22 || d == 28 || d == 29 || d == 30; }

// MCD parameter types.
constexpr std::uint32_t kValueType = 0x7001;
constexpr std::uint32_t kReserved = 0x7002;
constexpr std::uint32_t kCodedConst = 0x7003;
constexpr std::uint32_t kPhysConst = 0x7004;
constexpr std::uint32_t kLengthKey = 0x7005;
constexpr std::uint32_t kSystem = 0x7007;
constexpr std::uint32_t kTableKey = 0x7009;
constexpr std::uint32_t kTableStruct = 0x7010;
constexpr std::uint32_t kNrcConst = 0x7013;

// Source kinds handed from a value source to its target.
constexpr std::int32_t kSourceLength = 0;
constexpr std::int32_t kSourceTableKey = 1;
constexpr std::int32_t kSourceTroubleCode = 3;
constexpr std::int32_t kSourceOther = -1;

}  // namespace decodecode

#endif
