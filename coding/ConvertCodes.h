// The engine codes the request side of the coding engine acts on: MCD parameter types and the
// data-type codes with a fixed role. One name per code, so no bare number appears in the code.
#ifndef MCD_CODING_CONVERTCODES_H
#define MCD_CODING_CONVERTCODES_H

#include <cstdint>

namespace coding {

// MCD parameter types.
enum : std::uint32_t {
    kParamValue = 0x7001,
    kParamReserved = 0x7002,    // written as zeros at its bit position
    kParamCodedConst = 0x7003,  // written from its coded value
    kParamPhysConst = 0x7004,   // written through its data object
};

// Data-type codes.
enum : std::uint32_t {
    kDataTypeFloat32 = 4,         // decimal places apply
    kDataTypeFloat64 = 5,         // decimal places apply
    kDataTypeTroubleCode = 20,    // its coded text is the code's hexadecimal digits
    kDataTypeRepeatedField = 22,  // end-of-PDU field: its items repeat
    kDataTypeNone = 255,
};

// Validity of a scale constraint that lets a value through.
enum : std::int32_t { kScaleValid = 0x602 };

}  // namespace coding

#endif
