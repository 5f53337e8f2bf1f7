/*
 * Answers the operations of a data primitive from two engine objects. Request, responses, states,
 * transitions and functional classes go to an inner primitive built over the engine's primitive
 * element, while audiences and the engine text come from the data primitive's own element.
 * SetEngineObject makes the inner primitive and SetContext hands it the data mediator, without
 * which it cannot reach the shared lists. The collection does both for each new item before the
 * item is used. Audience objects are built on first request and then kept, without a lock.
 */
#include "database/DbDataPrimitive.h"

#include <functional>
#include <new>

#include <boost/make_shared.hpp>

#include "database/DbDiagComPrimitive.h"
#include "database/DbLazyChild.h"
#include "system/TextHelpers.h"

// ---------------------------------------------------------------------------------------------
// CMCDAudience

OdxAudienceElement& CMCDAudience::Element(const char* operation) const
{
    // Checked at each use, because SetEngineElement accepts null. The operation text tells the
    // error site which method was called.
    if (!m_element)
        RaiseError(asam::mcd::eDB_INTERFACE_REMOVED, mcderr::kProgramViolation, ErrorSite(*this, operation));
    return *m_element;
}

bool CMCDAudience::PassThroughA() { return Element("::PassThroughA").PassThroughA(); }
bool CMCDAudience::PassThroughB() { return Element("::PassThroughB").PassThroughB(); }
bool CMCDAudience::PassThroughC() { return Element("::PassThroughC").PassThroughC(); }
bool CMCDAudience::PassThroughD() { return Element("::PassThroughD").PassThroughD(); }
bool CMCDAudience::PassThroughE() { return Element("::PassThroughE").PassThroughE(); }

// ---------------------------------------------------------------------------------------------
// CMCDDbDataPrimitive

CMCDDbDataPrimitive::CMCDDbDataPrimitive() : m_inner(boost::make_shared<CMCDDbDiagComPrimitive>()) {}
CMCDDbDataPrimitive::~CMCDDbDataPrimitive() = default;

// The new inner primitive is completed in a local and the members change last, so an engine
// exception leaves both the old element and the old inner primitive in place. Pointers taken from
// InnerPrimitive before a successful call are no longer valid after it.
void CMCDDbDataPrimitive::SetEngineObject(OdxDataPrimitiveElement* element)
{
    auto inner = boost::make_shared<CMCDDbDiagComPrimitive>();
    if (element)
        inner->SetEngineElement(element->GetDiagComPrimitive());
    // Carries over a mediator that was set earlier, so SetContext and SetEngineObject may come in
    // either order.
    inner->SetContext(m_mediator);
    m_element = element;
    m_inner = inner;
}

// m_inner is never null: the constructor and SetEngineObject both give it an object. The mediator
// is also stored here for the next inner primitive.
void CMCDDbDataPrimitive::SetContext(CDataMediator* mediator)
{
    m_mediator = mediator;
    m_inner->SetContext(mediator);
}

asam::IMCDDbEcuStateTransitions* CMCDDbDataPrimitive::GetDbEcuStateTransitionsByDbObject(
    asam::IMCDDbEcuStateChart* chart)
{
    return m_inner->GetDbEcuStateTransitionsByDbObject(chart);
}

asam::IMCDDbEcuStateTransitions* CMCDDbDataPrimitive::GetDbEcuStateTransitionsBySemantic(
    const std::string& semantic)
{
    return m_inner->GetDbEcuStateTransitionsBySemantic(semantic);
}

asam::IMCDDbFunctionalClasses* CMCDDbDataPrimitive::GetDbFunctionalClasses()
{
    return m_inner->GetDbFunctionalClasses();
}

asam::IMCDDbEcuStates* CMCDDbDataPrimitive::GetDbPreConditionStatesByDbObject(asam::IMCDDbEcuStateChart* chart)
{
    return m_inner->GetDbPreConditionStatesByDbObject(chart);
}

asam::IMCDDbEcuStates* CMCDDbDataPrimitive::GetDbPreConditionStatesBySemantic(const std::string& semantic)
{
    return m_inner->GetDbPreConditionStatesBySemantic(semantic);
}

// The inner primitive owns the request and the response collections, so they end with it when
// SetEngineObject replaces it.
asam::IMCDDbRequest* CMCDDbDataPrimitive::GetDbRequest() { return m_inner->GetDbRequest(); }
asam::IMCDDbResponses* CMCDDbDataPrimitive::GetDbResponses() { return m_inner->GetDbResponses(); }
asam::IMCDDbResponses* CMCDDbDataPrimitive::GetDbResponsesByType(std::int32_t type)
{
    return m_inner->GetDbResponsesByType(type);
}
std::int32_t CMCDDbDataPrimitive::PassThroughA() { return m_inner->PassThroughA(); }
std::int32_t CMCDDbDataPrimitive::PassThroughB() { return m_inner->PassThroughB(); }
std::int32_t CMCDDbDataPrimitive::PassThroughC() { return m_inner->PassThroughC(); }
std::int32_t CMCDDbDataPrimitive::PassThroughD() { return m_inner->PassThroughD(); }

asam::IMCDAudience* CMCDDbDataPrimitive::GetAudience()
{
    // Once built, the audience is answered without asking the engine again.
    if (CMCDAudience* kept = m_audience.get())
        return kept;
    // Asked outside the try below, so whatever the engine throws here reaches the caller instead
    // of turning into null.
    OdxAudienceElement* element =
        ForwardToElement("::GetAudience", [](OdxDataPrimitiveElement& e) { return e.GetAudience(); });
    if (!element)
        return nullptr;
    try {
        return m_audience.GetOrBuild([element] {
            auto audience = boost::make_shared<CMCDAudience>();
            audience->SetEngineElement(element);
            return audience;
        });
    } catch (const std::bad_alloc&) {
        // Running out of memory looks to the caller like an element without an audience; other
        // exceptions pass through.
        return nullptr;
    }
}

// The engine's names do not pair up with these two methods: the disabled audiences come from
// GetAdditionalAudienceList, the other ones from GetEnabledAdditionalAudienceList.
asam::IMCDDbAdditionalAudiences* CMCDDbDataPrimitive::GetDbDisabledAdditionalAudiences()
{
    return GetLazyChild(m_disabledAudiences, "MCDDbDiagComPrimitive::GetDbDisabledAdditionalAudiences",
                        MissingChild::kConsistencyError,
                        AskElement(m_element, std::mem_fn(&OdxDataPrimitiveElement::GetAdditionalAudienceList)));
}

asam::IMCDDbAdditionalAudiences* CMCDDbDataPrimitive::GetDbOtherAdditionalAudiences()
{
    return GetLazyChild(
        m_otherAudiences, "MCDDbDiagComPrimitive::GetDbOtherAdditionalAudiences", MissingChild::kConsistencyError,
        AskElement(m_element, std::mem_fn(&OdxDataPrimitiveElement::GetEnabledAdditionalAudienceList)));
}

std::int32_t CMCDDbDataPrimitive::PassThroughE()
{
    return ForwardToElement("::PassThroughE", [](OdxDataPrimitiveElement& e) { return e.PassThroughE(); });
}

void CMCDDbDataPrimitive::GetEngineText(char* text, std::int32_t first, std::int32_t second)
{
    // The answer is complete before the copy starts, so an engine exception leaves the caller's
    // buffer untouched.
    const std::string answer =
        ForwardToElement("::GetEngineText", [&](OdxDataPrimitiveElement& e) { return e.GetText(first, second); });
    CopyName(text, answer);
}

std::int32_t CMCDDbDataPrimitive::PassThroughF()
{
    return ForwardToElement("::PassThroughF", [](OdxDataPrimitiveElement& e) { return e.PassThroughF(); });
}

// ---------------------------------------------------------------------------------------------
// CMCDDbDataPrimitives

void CMCDDbDataPrimitives::PrepareItem(CMCDDbDataPrimitive& item)
{
    // The item already holds its element, but its inner primitive is still the unbound one from
    // the constructor. Setting the same element again builds the bound one; without this, requests
    // and responses would fail for each item.
    item.SetEngineObject(item.EngineElementOf());
    item.SetContext(m_context);
}
