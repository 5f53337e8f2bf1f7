/*
 * Answers interval, constraint, scale constraint and text-table queries by asking the borrowed
 * engine element behind each wrapper. Failures take one of three routes, and a caller depends on
 * which. Limits and the scale constraint collection swallow them, leaving the record untouched or
 * returning null. Plain pass-throughs raise only for a missing element and let engine exceptions
 * out unchanged. The remaining queries run inside Guarded with an error code and a location. Child
 * wrappers belong to the object that hands them out, so the returned pointers are borrowed.
 */
#include "database/Constraint.h"

#include <functional>

#include "database/DbLazyChild.h"
#include "system/TextHelpers.h"

namespace {

// The engine fills a fresh record with an empty text, which is then copied into the caller's;
// when the engine fails the caller's record stays as it was.
template <class Fill>
void CopyLimit(OdxIntervalElement* element, ValueText* limit, Fill&& fill)
{
    // A missing element or a null record is not an error here: the call simply does nothing.
    if (!element || !limit)
        return;
    try {
        ValueText fresh;
        fresh.type = 0;
        fresh.text[0] = '\0';
        // The engine writes to the local record, never to the caller's, so an exception halfway
        // through cannot leave a partly filled limit behind.
        fill(*element, &fresh);
        CopyValueText(fresh, *limit);
    } catch (...) {
    }
}

// The element a pass-through forwards to; an object without one raises 0xD065.
template <class Element>
Element& PassThroughTarget(Element* element, const char* location)
{
    // The check runs before the reference is formed, so the pass-throughs can call through the
    // result without testing it again.
    if (!element)
        RaiseError(asam::mcd::eDB_INTERFACE_REMOVED, mcderr::kProgramViolation, ErrorSite(location));
    return *element;
}

}  // namespace

void CMCDInterval::GetLowerLimit(ValueText* limit)
{
    CopyLimit(m_element, limit, std::mem_fn(&OdxIntervalElement::GetLowerLimit));
}

std::int32_t CMCDInterval::GetLowerLimitIntervalType()
{
    return Guarded(asam::mcd::eDB_INTERFACE_REMOVED, mcderr::kProgramViolation,
                   ErrorSite("MCDInterval::GetLowerLimitIntervalType"),
                   AskElement(m_element, std::mem_fn(&OdxIntervalElement::GetLowerLimitIntervalType)));
}

void CMCDInterval::GetUpperLimit(ValueText* limit)
{
    CopyLimit(m_element, limit, std::mem_fn(&OdxIntervalElement::GetUpperLimit));
}

std::int32_t CMCDInterval::GetUpperLimitIntervalType()
{
    return Guarded(asam::mcd::eDB_INTERFACE_REMOVED, mcderr::kProgramViolation,
                   ErrorSite("MCDInterval::GetUpperLimitIntervalType"),
                   AskElement(m_element, std::mem_fn(&OdxIntervalElement::GetUpperLimitIntervalType)));
}

asam::IMCDInterval* CMCDConstraint::GetInterval()
{
    // The wrapper is kept in m_interval for later calls; an engine that has no interval is
    // reported as a consistency error, not as null.
    return GetLazyChild(m_interval, "MCDConstraint::GetInterval", MissingChild::kConsistencyError,
                        AskElement(m_element, std::mem_fn(&OdxConstraintElement::GetInterval)));
}

asam::IMCDScaleConstraints* CMCDConstraint::GetScaleConstraints()
{
    try {
        return m_scaleConstraints.GetOrBuild([this]() -> boost::shared_ptr<CMCDScaleConstraints> {
            if (!m_element)
                return nullptr;
            auto collection = boost::make_shared<CMCDScaleConstraints>();
            // A null engine list still produces a collection, which then counts 0; only a missing
            // element leaves the builder without one.
            collection->SetEngineList(m_element->GetScaleConstraintList());
            return collection;
        });
    } catch (...) {
        // Unlike GetInterval, this query reports no error: whatever goes wrong while building
        // reaches the caller as null.
        return nullptr;
    }
}

std::int32_t CMCDScaleConstraint::GetDescription(char* description)
{
    return PassThroughTarget(m_element, "MCDScaleConstraint::GetDescription").GetDescription(description);
}

void CMCDScaleConstraint::GetLongName(char* longName)
{
    PassThroughTarget(m_element, "MCDScaleConstraint::GetLongName").GetLongName(longName);
}

asam::IMCDInterval* CMCDScaleConstraint::GetInterval()
{
    static const char kLocation[] = "MCDScaleConstraint::GetInterval";
    // The element is fetched before the stored interval is touched, so a failure here leaves the
    // interval of the previous call alive.
    OdxIntervalElement* element =
        Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite(kLocation),
                AskElement(m_element, std::mem_fn(&OdxScaleConstraintElement::GetInterval)));
    // An engine that answers null without failing gets the same error code and location as one
    // that fails.
    if (!element)
        RaiseError(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite(kLocation));
    // The assignment happens only once the new wrapper is complete. It releases the previous one,
    // so a pointer from an earlier call must not be used after this line.
    m_interval = Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite(kLocation), [element] {
        auto interval = boost::make_shared<CMCDInterval>();
        interval->SetEngineElement(element);
        return interval;
    });
    return m_interval.get();
}

std::int32_t CMCDScaleConstraint::GetValidity()
{
    return Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase,
                   ErrorSite("MCDScaleConstraint::GetValidity"),
                   AskElement(m_element, std::mem_fn(&OdxScaleConstraintElement::GetValidity)));
}

void CMCDScaleConstraint::GetValidityText(char* validityText)
{
    // The caller's buffer goes to the engine as it is; no length is checked or passed on this
    // path.
    PassThroughTarget(m_element, "MCDScaleConstraint::GetValidityText").GetValidityText(validityText);
}

std::int32_t CMCDScaleConstraint::GetScaleInfo()
{
    return PassThroughTarget(m_element, "MCDScaleConstraint::GetScaleInfo").GetScaleInfo();
}

asam::IMCDInterval* CMCDTextTableElement::GetInterval()
{
    static const char kLocation[] = "MCDTextTableElement::GetInterval";
    return Guarded(asam::mcd::eDB_INTERFACE_REMOVED, mcderr::kProgramViolation, ErrorSite(kLocation),
                   [this]() -> asam::IMCDInterval* {
                       // Null is requested for a missing child so that the lambda can decide how
                       // to report it.
                       CMCDInterval* interval =
                           GetLazyChild(m_interval, kLocation, MissingChild::kNull,
                                        AskElement(m_element, std::mem_fn(&OdxTextTableElement::GetInterval)));
                       // Throwing inside the lambda lets the surrounding Guarded report a missing
                       // interval with the same code and location as any other failure of this
                       // query.
                       if (!interval)
                           throw mcderr::Failure();
                       return interval;
                   });
}

void CMCDTextTableElement::GetLongName(char* longName)
{
    PassThroughTarget(m_element, "MCDTextTableElement::GetLongName").GetLongName(longName);
}

void CMCDTextTableElement::GetShortName(char* shortName)
{
    PassThroughTarget(m_element, "MCDTextTableElement::GetShortName").GetShortName(shortName);
}
