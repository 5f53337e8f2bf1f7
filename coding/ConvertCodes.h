// The engine codes the request side of the coding engine acts on: MCD parameter types and the
// data-type codes with a fixed role. One name per code, so no bare number appears in the code.
#ifndef MCD_CODING_CONVERTCODES_H
#define MCD_CODING_CONVERTCODES_H

#include <cstdint>

namespace coding {

// MCD parameter types.
enum : std::uint32_t {
    kParamValue = 0x7001,
    kParamReserved = 0x7002,
    kParamCodedConst = 0x7003,
    kParamPhysConst = 0x7004,
    kParamLengthKey = 0x7005,
    kParamMatchingRequest = 0x7006,
    kParamSystem = 0x7007,
    kParamTableKey = 0x7009,
    kParamTableStruct = 0x7010,
    kParamNrcConst = 0x7013,
};

// Data-type codes.
enum : std::uint32_t {
    kDataTypeFloat32 = 4,         // decimal places apply
    kDataTypeFloat64 = 5,         // decimal places apply
    kDataTypeTroubleCode = 20,
    kDataTypeRepeatedField = 22,  // end-of-PDU field: its items repeat
    kDataTypeNone = 255,
};

// Interval type that includes the limit value.
enum : std::int32_t { kIntervalClosed = 0x6D02 };
// Validity of a scale constraint that lets a value through.
enum : std::int32_t { kScaleValid = 0x602 };

}  // namespace coding

#endif
