#include "coding/Convert.h"

#include "coding/Codecs.h"
#include "coding/ConvertCellDtc.h"
#include "coding/ConvertCellObj.h"
#include "coding/ConvertCodes.h"
#include "database/DbParameter.h"

IConvertCell::~IConvertCell() = default;

bool IConvertCell::RoundToDecimalPlaces(CMCDDbParameter* parameter, MatchParamInfo& record)
{
    std::int32_t places = 0;
    try {
        places = parameter->GetDecimalPlaces();
    } catch (...) {
        return true;
    }
    if (places <= 0 || record.Phy.empty())
        return true;
    try {
        record.Phy = FormatDecimalPlaces(TextToDouble(record.Phy), places);
    } catch (...) {
        // A text that is not a number stays as it is; the computation refuses it.
    }
    return true;
}

bool IConvertCell::PostCheck(CMCDDbParameter*, MatchParamInfo&)
{
    return true;
}

CFacadeConvertParamMeth::~CFacadeConvertParamMeth() = default;

bool CFacadeConvertParamMeth::Convert(CMCDDbParameter* parameter, MatchParamInfo& record, bool check)
{
    if (!parameter)
        return false;
    std::uint32_t dataType = coding::kDataTypeNone;
    try {
        dataType = parameter->GetDataType();
    } catch (...) {
    }
    if (dataType == coding::kDataTypeTroubleCode)
        m_cell.reset(new CConvertCell_DTC);
    else
        m_cell.reset(new CConvertCell_OBJ);
    m_cell->SetMediator(m_mediator);
    return m_cell->Convert(parameter, record, check);
}
