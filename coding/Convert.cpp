/*
 * Picks the converter for a parameter by its data type and hands the record to it, and supplies
 * the defaults the converters share. The facade makes a new cell for each conversion, passes it
 * the mediator and then lets it convert. The helpers for decimal places and lengths turn a missing
 * parameter, a missing engine element or an exception into -1, so callers need no handling of
 * their own.
 */
#include "coding/Convert.h"

#include "coding/Codecs.h"
#include "coding/ConvertCellDtc.h"
#include "coding/ConvertCellObj.h"
#include "coding/ConvertCodes.h"
#include "database/DbParameter.h"

namespace {

// The reader runs inside the try block, so a failing engine call also ends as -1, and so does any
// negative answer.
template <class Read>
std::int32_t EngineOrNone(CMCDDbParameter* parameter, Read&& read)
{
    try {
        OdxParameterElement* engine = parameter ? parameter->GetEngineElement() : nullptr;
        if (!engine)
            return -1;
        const std::int32_t value = read(*engine);
        return value < 0 ? -1 : value;
    } catch (...) {
        return -1;
    }
}

}  // namespace

std::int32_t DecimalPlacesOrNone(CMCDDbParameter* parameter)
{
    std::uint32_t dataType = 0;
    try {
        dataType = parameter ? parameter->GetDataType() : 0;
    } catch (...) {
        return -1;
    }
    // Decimal places apply to the two float types only; for others the engine is not asked.
    if (dataType != coding::kDataTypeFloat32 && dataType != coding::kDataTypeFloat64)
        return -1;
    return EngineOrNone(parameter, [](OdxParameterElement& e) { return e.GetDecimalPlaces(); });
}

std::int32_t MinLengthOrNone(CMCDDbParameter* parameter)
{
    return EngineOrNone(parameter, [](OdxParameterElement& e) { return e.GetMinLength(); });
}

std::int32_t MaxLengthOrNone(CMCDDbParameter* parameter)
{
    return EngineOrNone(parameter, [](OdxParameterElement& e) { return e.GetMaxLength(); });
}

IConvertCell::~IConvertCell() = default;

bool IConvertCell::RoundToDecimalPlaces(CMCDDbParameter* parameter, MatchParamInfo& record)
{
    const std::int32_t places = DecimalPlacesOrNone(parameter);
    // Neither -1 nor 0 places changes the text, so "12.7" with 0 places stays "12.7".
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
    // If reading the type threw, dataType still holds kDataTypeNone. The reset replaces the cell
    // of the previous call.
    if (dataType == coding::kDataTypeTroubleCode)
        m_cell.reset(new CConvertCell_DTC);
    else
        m_cell.reset(new CConvertCell_OBJ);
    m_cell->SetMediator(m_mediator);
    return m_cell->Convert(parameter, record, check);
}
