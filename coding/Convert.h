// Conversion of one request parameter value: the physical text of a value record becomes the
// coded text that the encoder writes into the PDU (and, for a variable-length value, its
// length). The caller makes a facade on its stack for one value and takes `matchLen`, `Phy`
// and `Code` back from the record; the database parameter and the data mediator are borrowed.
#ifndef MCD_CODING_CONVERT_H
#define MCD_CODING_CONVERT_H

#include <memory>

#include "coding/MatchParamInfo.h"

class CDataMediator;
class CMCDDbParameter;

// Reads of the database parameter that answer -1 for "none" instead of raising (a raised error
// costs more than a whole conversion): decimal places of data types 4 and 5, and the minimum
// and maximum length in bytes. Engine failures also give -1.
std::int32_t DecimalPlacesOrNone(CMCDDbParameter* parameter);
std::int32_t MinLengthOrNone(CMCDDbParameter* parameter);
std::int32_t MaxLengthOrNone(CMCDDbParameter* parameter);

// One conversion rule. A cell works on its own copy of the caller's record and writes it back
// at the end (the trouble-code cell only on success).
class IConvertCell {
public:
    virtual ~IConvertCell();
    // False when the value is refused; never raises for a refused value.
    virtual bool Convert(CMCDDbParameter* parameter, MatchParamInfo& record, bool check) = 0;
    // A `Phy` of a parameter with decimal places gets exactly that many decimals. Always true.
    virtual bool RoundToDecimalPlaces(CMCDDbParameter* parameter, MatchParamInfo& record);
    // Accepts every value; kept as the cells' last step.
    virtual bool PostCheck(CMCDDbParameter* parameter, MatchParamInfo& record);

    void SetMediator(CDataMediator* mediator) { m_mediator = mediator; }

protected:
    CDataMediator* m_mediator = nullptr;
    CMCDDbParameter* m_parameter = nullptr;
    MatchParamInfo m_record;
};

// Picks the cell by the parameter's data type: trouble codes (20) take the trouble-code cell,
// every other type the value cell. One facade converts one value.
class CFacadeConvertParamMeth {
public:
    explicit CFacadeConvertParamMeth(CDataMediator* mediator = nullptr) : m_mediator(mediator) {}
    virtual ~CFacadeConvertParamMeth();
    CFacadeConvertParamMeth(const CFacadeConvertParamMeth&) = delete;
    CFacadeConvertParamMeth& operator=(const CFacadeConvertParamMeth&) = delete;

    void SetMediator(CDataMediator* mediator) { m_mediator = mediator; }
    bool Convert(CMCDDbParameter* parameter, MatchParamInfo& record, bool check);

private:
    std::unique_ptr<IConvertCell> m_cell;
    CDataMediator* m_mediator = nullptr;
};

#endif
