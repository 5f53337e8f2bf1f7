// The entry to the coding engine's decoding side: a caller builds a facade for one database
// parameter and a copy of its value record, calls Match once and takes the working record. The
// facade owns the matching method it chooses, the method owns its cell; the parameter and the
// data mediator are borrowed and must outlive the facade.
#ifndef MCD_CODING_MATCHFACADE_H
#define MCD_CODING_MATCHFACADE_H

#include <cstdint>

#include "coding/MatchParamInfo.h"

class CDataMediator;
class CMCDDbParameter;
class IMatchCell;

// How a parameter is matched: the cell it uses, chosen by Init.
class IMatchMeth {
public:
    IMatchMeth() = default;
    IMatchMeth(const IMatchMeth&) = delete;
    IMatchMeth& operator=(const IMatchMeth&) = delete;
    virtual ~IMatchMeth();

    // Keeps the parameter and creates the cell for it (or none).
    virtual void Init(CMCDDbParameter* parameter) = 0;
    // Runs the cell on the record; false without a cell.
    virtual bool Match(MatchParamInfo& record);

    void SetMediator(CDataMediator* mediator) { m_mediator = mediator; }
    IMatchCell* Cell() const { return m_cell; }

protected:
    CDataMediator* m_mediator = nullptr;
    CMCDDbParameter* m_parameter = nullptr;
    IMatchCell* m_cell = nullptr;
};

// Structured data types: fields, multiplexers and trouble codes get a cell, other structures none.
class CMatchComplexMeth : public IMatchMeth {
public:
    ~CMatchComplexMeth() override;
    void Init(CMCDDbParameter* parameter) override;
};

// Simple values: by MCD parameter type, the cell without a coded type or the value cell.
class CMatchUnComplexMeth : public IMatchMeth {
public:
    ~CMatchUnComplexMeth() override;
    void Init(CMCDDbParameter* parameter) override;
};

class CFacadeMatchParamMeth {
public:
    // Keeps the parameter and the mediator and copies the record into the working record.
    CFacadeMatchParamMeth(CMCDDbParameter* parameter, CDataMediator* mediator, const MatchParamInfo& record);
    CFacadeMatchParamMeth(const CFacadeMatchParamMeth&) = delete;
    CFacadeMatchParamMeth& operator=(const CFacadeMatchParamMeth&) = delete;
    virtual ~CFacadeMatchParamMeth();

    // Chooses the method by the parameter's data type and runs it on the working record. Data
    // type 255 runs nothing and leaves the record as it came. Answers the method's result.
    // Engine exceptions of the value and trouble-code cells reach the caller.
    bool Match();

    const MatchParamInfo& Record() const { return m_record; }
    MatchParamInfo& Record() { return m_record; }
    // Moves the working record out; call once, after Match.
    MatchParamInfo TakeRecord() { return std::move(m_record); }

private:
    CMCDDbParameter* m_parameter;
    IMatchMeth* m_method = nullptr;
    MatchParamInfo m_record;
    CDataMediator* m_mediator;
};

#endif
