/*
 * Hands out a vehicle information's logical links, built on demand from the engine's list under a
 * mutex and registered with the project's registry, and forwards one further call to the engine
 * element.
 */
#include "database/DbVehicleInformation.h"

#include "database/DbLazyChild.h"
#include "database/DbLogicalLink.h"

CMCDDbVehicleInformation::CMCDDbVehicleInformation() = default;
CMCDDbVehicleInformation::~CMCDDbVehicleInformation() = default;

asam::IMCDDbLogicalLinks* CMCDDbVehicleInformation::GetDbLogicalLinks()
{
    boost::mutex::scoped_lock lock(m_mutex);
    return GetLazyChild(
        m_logicalLinks, "MCDDbVehicleInformation::GetDbLogicalLinks", MissingChild::kConsistencyError,
        [this] {
            // The registry is tested before building because the registration step below
            // dereferences it.
            if (!m_element || !m_registry)
                throw mcderr::Failure();
            return m_element->GetLogicalLinkList();
        },
        [this](CMCDDbLogicalLinks& links) { m_registry->RegisterDBLL(&links); });
}

std::int32_t CMCDDbVehicleInformation::PassThroughA()
{
    return ForwardToElement("::PassThroughA", [](auto& element) { return element.PassThroughA(); });
}
