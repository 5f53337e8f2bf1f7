/*
 * Hands out the locations and protocol stacks of one logical link, building each on first use.
 * GetDbLocationByName moves m_current, and GetDbLocation returns it, turning to the link's own
 * layer only while it is unset. GetDbProtocolStack follows m_current too, since it picks the stack
 * by that location's mediator.
 */
#include "database/DbLogicalLink.h"

#include "database/DbLazyChild.h"
#include "database/DbProtocolStack.h"

CMCDDbDLogicalLink::CMCDDbDLogicalLink() = default;
CMCDDbDLogicalLink::~CMCDDbDLogicalLink() = default;

boost::shared_ptr<CMCDDbLocation> CMCDDbDLogicalLink::BuildLocation(OdxLocationElement* element) const
{
    auto location = boost::make_shared<CMCDDbLocation>();
    location->SetEngineElement(element);
    return location;
}

CMCDDbLocation* CMCDDbDLogicalLink::GetDbLocation()
{
    boost::mutex::scoped_lock lock(m_mutex);
    if (m_current)
        return m_current;
    m_current = GetLazyChild(m_ownLocation, "MCDDbDLogicalLink::GetDbLocation", MissingChild::kNotFoundError, [this] {
        if (!m_element)
            throw mcderr::Failure();
        return m_element->GetLocation();
    });
    return m_current;
}

asam::IMCDDbProtocolStack* CMCDDbDLogicalLink::GetDbProtocolStack()
{
    try {
        if (!m_element)
            return nullptr;
        // GetDbLocation takes m_mutex itself and boost::mutex is not recursive, so the lock must
        // not be held here.
        CDataMediator* mediator = GetDbLocation()->Mediator();
        return m_protocolStacks.GetOrBuild(mediator, [this, mediator] {
            auto stack = boost::make_shared<CMCDDbProtocolStack>();
            stack->SetEngineElement(m_element->GetProtocolStack());
            stack->SetContext(mediator);
            return stack;
        });
    } catch (...) {
        return nullptr;
    }
}

CMCDDbLocation* CMCDDbDLogicalLink::GetDbLocationByName(const char* name)
{
    if (!name)
        return nullptr;
    boost::mutex::scoped_lock lock(m_mutex);
    const std::string key(name);
    auto kept = m_locationsByName.find(key);
    if (kept != m_locationsByName.end()) {
        // The result and a failure of this engine call are both ignored: the kept location becomes
        // current either way.
        try {
            if (m_element)
                m_element->GetLocationByName(key);
        } catch (...) {
        }
        m_current = kept->second.get();
        return m_current;
    }
    try {
        OdxLocationElement* element = m_element ? m_element->GetLocationByName(key) : nullptr;
        if (!element)
            return nullptr;
        auto location = BuildLocation(element);
        // The map's reference keeps the location alive after the local one ends. If a step here
        // throws, m_current still points to the previous location, which is then returned.
        m_locationsByName.emplace(key, location);
        m_current = location.get();
    } catch (...) {
    }
    return m_current;
}
