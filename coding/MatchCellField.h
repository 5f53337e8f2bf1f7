// The matching cell of a field: it matches the key that holds a dynamic-length field's number
// of items and files the key's record with the data mediator; the items are decoded elsewhere.
#ifndef MCD_CODING_MATCHCELLFIELD_H
#define MCD_CODING_MATCHCELLFIELD_H

#include "coding/MatchCell.h"

class CMatchCell_FIELD : public IMatchCell {
public:
    bool Match(std::int32_t bytePos, std::int32_t bitPos, CMCDDbParameter* parameter,
               MatchParamInfo& record) override;
};

#endif
