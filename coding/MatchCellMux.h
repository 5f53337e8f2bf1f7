// The matching cell of a multiplexer: it matches the switch key and files the key's record with
// the data mediator; the cases are decoded elsewhere.
#ifndef MCD_CODING_MATCHCELLMUX_H
#define MCD_CODING_MATCHCELLMUX_H

#include "coding/MatchCell.h"

class CMatchCell_MUX : public IMatchCell {
public:
    bool Match(std::int32_t bytePos, std::int32_t bitPos, CMCDDbParameter* parameter,
               MatchParamInfo& record) override;
};

#endif
