/*
 * Picks the cell that decodes one parameter and runs it on the facade's working record. The data
 * type first selects the complex or the simple method, then that method's Init creates a cell by
 * data type or by parameter type. Match hands the cell the stored parameter with both positions
 * given as -1. The mediator has to be set before Init, since Init passes it on to the new cell.
 */
#include "coding/MatchFacade.h"

#include "coding/MatchCell.h"
#include "coding/MatchCellDtc.h"
#include "coding/MatchCellField.h"
#include "coding/MatchCellMux.h"
#include "coding/MatchCellNo.h"
#include "coding/MatchCellObj.h"
#include "database/DbParameter.h"

namespace {

// A type listed here for which the complex method's Init has no case, such as a structure, ends
// with no cell, so its match answers false instead of reaching the value cell.
bool IsComplexDataType(std::uint32_t dataType)
{
    switch (dataType) {
    case kMatchDataField:
    case kMatchDataMultiplexer:
    case kMatchDataStructure:
    case kMatchDataTroubleCode:
    case kMatchDataPlaced:
    case kMatchDataEndOfPduField:
    case kMatchDataTroubleCodeParams:
    case kMatchDataDynamicEndField:
    case kMatchDataDynamicLengthField:
    case kMatchDataStaticField:
        return true;
    default:
        return false;
    }
}

}  // namespace

IMatchMeth::~IMatchMeth() = default;

bool IMatchMeth::Match(MatchParamInfo& record)
{
    if (!m_cell)
        return false;
    return m_cell->Match(-1, -1, m_parameter, record);
}

// The base destructor leaves m_cell alone, so each derived method must delete its own.
CMatchComplexMeth::~CMatchComplexMeth() { delete m_cell; }

void CMatchComplexMeth::Init(CMCDDbParameter* parameter)
{
    m_parameter = parameter;
    delete m_cell;
    // Must be cleared before the switch: the default case returns without a new cell, and a stale
    // pointer would be deleted again by the destructor.
    m_cell = nullptr;
    switch (parameter->GetDataType()) {
    case kMatchDataField:
    case kMatchDataDynamicEndField:
    case kMatchDataDynamicLengthField:
    case kMatchDataStaticField:
        m_cell = new CMatchCell_FIELD;
        break;
    case kMatchDataMultiplexer:
        m_cell = new CMatchCell_MUX;
        break;
    case kMatchDataTroubleCode:
        m_cell = new CMatchCell_DTC;
        break;
    default:
        return;
    }
    m_cell->SetMediator(m_mediator);
}

CMatchUnComplexMeth::~CMatchUnComplexMeth() { delete m_cell; }

void CMatchUnComplexMeth::Init(CMCDDbParameter* parameter)
{
    m_parameter = parameter;
    delete m_cell;
    m_cell = nullptr;
    switch (parameter->GetParameterType()) {
    case kMatchParamReserved:
    case kMatchParamCodedConst:
    case kMatchParamMatchingRequest:
    case kMatchParamNrcConst:
        m_cell = new CMatchCell_NO;
        break;
    default:
        m_cell = new CMatchCell_OBJ;
        break;
    }
    m_cell->SetMediator(m_mediator);
}

CFacadeMatchParamMeth::CFacadeMatchParamMeth(CMCDDbParameter* parameter, CDataMediator* mediator,
                                             const MatchParamInfo& record)
    : m_parameter(parameter), m_record(record), m_mediator(mediator)
{
}

CFacadeMatchParamMeth::~CFacadeMatchParamMeth() { delete m_method; }

bool CFacadeMatchParamMeth::Match()
{
    // A repeated call replaces the method but continues on the record the previous run left.
    delete m_method;
    m_method = nullptr;
    if (!m_parameter)
        return false;
    const std::uint32_t dataType = m_parameter->GetDataType();
    if (dataType == kMatchDataNone)
        return false;
    if (IsComplexDataType(dataType))
        m_method = new CMatchComplexMeth;
    else
        m_method = new CMatchUnComplexMeth;
    m_method->SetMediator(m_mediator);
    m_method->Init(m_parameter);
    return m_method->Match(m_record);
}
