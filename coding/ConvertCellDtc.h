// The conversion cell of trouble-code parameters (data type 20): the physical text is the
// code's hexadecimal digits, which must fill the parameter's bit length exactly.
#ifndef MCD_CODING_CONVERTCELLDTC_H
#define MCD_CODING_CONVERTCELLDTC_H

#include <cstdint>

#include "coding/Convert.h"

class CConvertCell_DTC : public IConvertCell {
public:
    // Four to six hexadecimal digits, four bits each, exactly the bit length; with the check
    // flag the code must be defined in a fault memory of the parameter's location. `Code`
    // becomes the digits in upper case. A refused value leaves the caller's record untouched.
    bool Convert(CMCDDbParameter* parameter, MatchParamInfo& record, bool check) override;

private:
    std::uint32_t m_bitLength = 0;
    bool m_check = false;
};

#endif
