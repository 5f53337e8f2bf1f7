/*
 * Leads from one engine primitive to the objects it refers to, in two ways. Transitions, states
 * and functional classes may be shared between primitives, so their engine list is fetched
 * together with a key text and the data mediator answers the object kept under that key. The
 * request and the response collections belong to this primitive and are built on first request.
 * SetContext should come before either use, since the mediator serves the shared lists and is
 * passed on to the request and responses as they are built. Missing engine objects end as database
 * errors that name the operation.
 */
#include "database/DbDiagComPrimitive.h"

#include "database/DataMediator.h"
#include "database/DbEcuState.h"
#include "database/DbLazyChild.h"
#include "database/DbRequest.h"
#include "database/DbResponse.h"

namespace {

// A shared list of the primitive: its key text and the list itself, or a failure.
template <class AskKey, class AskList>
std::pair<std::string, OdxNamedList*> KeyedList(AskKey&& askKey, AskList&& askList)
{
    // Both questions are asked before either answer is checked. An empty key is a failure even
    // with a list at hand, because unrelated lists would otherwise meet under one entry of the
    // mediator.
    std::string key = askKey();
    OdxNamedList* list = askList();
    if (!list || key.empty())
        throw mcderr::Failure();
    return {key, list};
}

const char kTransitionsBySemantic[] = "MCDDbDiagComPrimitive::GetDbEcuStateTransitionsBySemantic";
const char kStatesBySemantic[] = "MCDDbDiagComPrimitive::GetDbPreConditionStatesBySemantic";

}  // namespace

CMCDDbDiagComPrimitive::CMCDDbDiagComPrimitive() = default;
CMCDDbDiagComPrimitive::~CMCDDbDiagComPrimitive() = default;

// Throws the internal Failure instead of raising an error, because only the calling operation
// knows its location text. Call it where a guard turns the Failure into that error.
OdxDiagComPrimitiveElement& CMCDDbDiagComPrimitive::Engine() const
{
    if (!m_element)
        throw mcderr::Failure();
    return *m_element;
}

// Needed for the shared lists only: without a mediator these operations fail, while the request
// and responses can still be built.
CDataMediator& CMCDDbDiagComPrimitive::SharedLists() const
{
    if (!m_mediator)
        throw mcderr::Failure();
    return *m_mediator;
}

asam::IMCDDbEcuStateTransitions* CMCDDbDiagComPrimitive::GetDbEcuStateTransitionsBySemantic(
    const std::string& semantic)
{
    return Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite(kTransitionsBySemantic), [&] {
        // Key and list must be asked with the same semantic, since the mediator trusts the key
        // alone: on a later call with a known key it answers the first object and leaves the new
        // list unused.
        auto list = KeyedList([&] { return Engine().GetEcuStateTransitionListKey(semantic); },
                              [&] { return Engine().GetEcuStateTransitionList(semantic); });
        return SharedLists().GetDbEcuStateTransitions(list.first, list.second);
    });
}

asam::IMCDDbEcuStates* CMCDDbDiagComPrimitive::GetDbPreConditionStatesBySemantic(const std::string& semantic)
{
    return Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite(kStatesBySemantic), [&] {
        auto list = KeyedList([&] { return Engine().GetPreConditionStateListKey(semantic); },
                              [&] { return Engine().GetPreConditionStateList(semantic); });
        // States and transitions have separate caches in the mediator, so equal key texts of the
        // two do not collide.
        return SharedLists().GetDbEcuStates(list.first, list.second);
    });
}

asam::IMCDDbFunctionalClasses* CMCDDbDiagComPrimitive::GetDbFunctionalClasses()
{
    return Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase,
                   ErrorSite("MCDDbDiagComPrimitive::GetDbFunctionalClasses"), [&] {
                       // No semantic here: the engine element has a single functional class list
                       // with its own key.
                       auto list = KeyedList([&] { return Engine().GetFunctionalClassListKey(); },
                                             [&] { return Engine().GetFunctionalClassList(); });
                       return SharedLists().GetDbFunctionalClasses(list.first, list.second);
                   });
}

asam::IMCDDbEcuStateTransitions* CMCDDbDiagComPrimitive::GetDbEcuStateTransitionsByDbObject(
    asam::IMCDDbEcuStateChart* chart)
{
    // Reading the chart's semantic happens inside the guard, so a failure there is reported too.
    // The rest is the lookup by semantic, which means a chart and its semantic text lead to the
    // same shared object.
    return Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase,
                   ErrorSite("MCDDbDiagComPrimitive::GetDbEcuStateTransitionsByDbObject"),
                   [&] { return GetDbEcuStateTransitionsBySemantic(ChartSemantic(chart)); });
}

asam::IMCDDbEcuStates* CMCDDbDiagComPrimitive::GetDbPreConditionStatesByDbObject(asam::IMCDDbEcuStateChart* chart)
{
    return Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase,
                   ErrorSite("MCDDbDiagComPrimitive::GetDbPreConditionStatesByDbObject"),
                   [&] { return GetDbPreConditionStatesBySemantic(ChartSemantic(chart)); });
}

asam::IMCDDbRequest* CMCDDbDiagComPrimitive::GetDbRequest()
{
    // The mediator is read when the request is built. A SetContext after the first successful call
    // does not reach a request that already exists.
    return GetLazyChild(
        m_request, "MCDDbDiagComPrimitive::GetDbRequest", MissingChild::kNotFoundError,
        [this] { return Engine().GetRequest(); }, [this](CMCDDbRequest& request) { request.SetContext(m_mediator); });
}

asam::IMCDDbResponses* CMCDDbDiagComPrimitive::GetDbResponses()
{
    // The collection gets the mediator as item context, to be passed on to its responses; as with
    // the request, this happens only at building time.
    return GetLazyChild(
        m_responses, "MCDDbDiagComPrimitive::GetDbResponses", MissingChild::kNotFoundError,
        [this] { return Engine().GetResponseList(); },
        [this](CMCDDbResponses& responses) { responses.SetItemContext(m_mediator); });
}

asam::IMCDDbResponses* CMCDDbDiagComPrimitive::GetDbResponsesByType(std::int32_t type)
{
    static const char kLocation[] = "MCDDbDiagComPrimitive::GetDbResponsesByType";
    // Tested before the engine is asked, so that a bad type is reported as out of range and not as
    // a database error. Both bounds are allowed values.
    if (type < kOdxPositiveResponse || type > kOdxGlobalNegativeResponse)
        RaiseError(asam::mcd::eRT_PARAMETER_OUT_OF_RANGE, mcderr::kProgramViolation, ErrorSite(kLocation));
    return Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite(kLocation), [&] {
        // One collection is kept per type, apart from the one of GetDbResponses. The same engine
        // response can therefore be reached through different wrapper objects, so do not compare
        // them by address.
        return m_responsesByType.GetOrBuild(type, [&] {
            OdxNamedList* list = Engine().GetResponseListByType(type);
            // Thrown before a collection exists, so there is nothing to keep for this type.
            if (!list)
                throw mcderr::Failure();
            auto responses = MakeDbCollection<CMCDDbResponses>(list);
            // Set before the collection is handed out, so that no response is made without the
            // mediator.
            responses->SetItemContext(m_mediator);
            return responses;
        });
    });
}

// This and the three operations below keep nothing: each call goes to the engine element again,
// without the guard used for the lists.
std::int32_t CMCDDbDiagComPrimitive::PassThroughA()
{
    return ForwardToElement("::PassThroughA", [](auto& element) { return element.PassThroughA(); });
}

std::int32_t CMCDDbDiagComPrimitive::PassThroughB()
{
    return ForwardToElement("::PassThroughB", [](auto& element) { return element.PassThroughB(); });
}

std::int32_t CMCDDbDiagComPrimitive::PassThroughC()
{
    return ForwardToElement("::PassThroughC", [](auto& element) { return element.PassThroughC(); });
}

std::int32_t CMCDDbDiagComPrimitive::PassThroughD()
{
    return ForwardToElement("::PassThroughD", [](auto& element) { return element.PassThroughD(); });
}
