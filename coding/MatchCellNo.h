// The matching cell of parameters without a coded type: reserved bits, coded constants, bytes
// repeated from the request and constants taken as matched.
#ifndef MCD_CODING_MATCHCELLNO_H
#define MCD_CODING_MATCHCELLNO_H

#include "coding/MatchCell.h"

class CMatchCell_NO : public IMatchCell {
public:
    bool Match(std::int32_t bytePos, std::int32_t bitPos, CMCDDbParameter* parameter,
               MatchParamInfo& record) override;
};

#endif
