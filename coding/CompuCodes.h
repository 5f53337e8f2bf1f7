// The engine's data-type codes that the computation methods act on (the runtime data types of
// a parameter, GetDataType).
#ifndef MCD_CODING_COMPUCODES_H
#define MCD_CODING_COMPUCODES_H

#include <cstdint>

enum : std::uint32_t {
    kCompuDataTypeFloat32 = 4,        // 4 and 5: physical floating-point values with decimal places
    kCompuDataTypeFloat64 = 5,
    kCompuDataTypeFirstInteger = 6,   // 6 to 13: physical integers, printed without decimals
    kCompuDataTypeLastInteger = 13,
};

#endif
