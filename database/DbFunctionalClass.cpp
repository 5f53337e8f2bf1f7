#include "database/DbFunctionalClass.h"

#include <string>

#include "database/DataMediator.h"

asam::IMCDDbDataPrimitives* CMCDDbFunctionalClass::GetDbDataPrimitives()
{
    return Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase,
                   ErrorSite("MCDDbFunctionalClass::GetDbDataPrimitives"), [this] {
                       OdxNamedList* list = Element().GetDataPrimitiveList();
                       if (!list)
                           throw mcderr::Failure();
                       std::string key = Element().GetDataPrimitiveListKey();
                       if (!m_mediator)
                           throw mcderr::Failure();
                       return m_mediator->GetDbDataPrimitives(std::move(key), list);
                   });
}
