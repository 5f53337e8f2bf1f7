// The database functional class and the collection of a location's functional classes. A
// functional class holds only its borrowed engine element and data mediator: the data
// primitive collections it hands out belong to the mediator.
#ifndef MCD_DATABASE_DBFUNCTIONALCLASS_H
#define MCD_DATABASE_DBFUNCTIONALCLASS_H

#include <cstdint>

#include "database/DbElement.h"
#include "database/DbNamedCollection.h"
#include "interface/IMCDDbFunctionalClass.h"

class CDataMediator;

class CMCDDbFunctionalClass
    : public DbElement<asam::IMCDDbFunctionalClass, OdxFunctionalClassElement, asam::mcd::eMCDDBFUNCTIONALCLASS> {
public:
    void SetContext(CDataMediator* mediator) { m_mediator = mediator; }
    CDataMediator* Mediator() const { return m_mediator; }

    // The mediator's collection for the key text of the class's engine list, asked for on every
    // call; 0xE017 when the engine has no list or on any failure. No lock.
    asam::IMCDDbDataPrimitives* GetDbDataPrimitives() override;
    std::int32_t GetContextValue() override { return 0; }

private:
    CDataMediator* m_mediator = nullptr;
};

// Made by the location and by the data mediator: MakeDbCollection over the engine list, then
// SetItemContext with the data mediator.
class CMCDDbFunctionalClasses
    : public DbNamedCollection<asam::IMCDDbFunctionalClasses, asam::IMCDDbFunctionalClass, CMCDDbFunctionalClass,
                               asam::mcd::eMCDDBFUNCTIONALCLASSES, CDataMediator> {};

#endif
