// The matching cell of a trouble code (data type 20), and the test whether a trouble code is
// defined in a location's fault memories, which the conversion of request values shares.
#ifndef MCD_CODING_MATCHCELLDTC_H
#define MCD_CODING_MATCHCELLDTC_H

#include <string>

#include "coding/MatchCell.h"

class CMCDDbLocation;

// The error text of a trouble code that no fault memory defines, stored in UTF-8 as it is.
extern const char kUndefinedTroubleCodeText[];

class CMatchCell_DTC : public IMatchCell {
public:
    // Phy = the code's hexadecimal digits, Code = its decimal value. An undefined code still
    // matches, with kUndefinedTroubleCodeText in Err.
    bool Match(std::int32_t bytePos, std::int32_t bitPos, CMCDDbParameter* parameter,
               MatchParamInfo& record) override;
};

// True when one of the location's fault memories defines the trouble code; code is its value as
// an unsigned 32-bit decimal text. An empty or unparsable code, or no location, gives false.
bool IsTroubleCodeDefined(CMCDDbLocation* location, const std::string& code);

#endif
