/*
 * Answers for one DIAG-SERVICE or SINGLE-ECU-JOB in the view of one layer. The constructor
 * resolves the request and the positive and negative responses from the service's references,
 * while global negative responses are read from the layer's view when a list needs them. Response
 * lists are built on request by BuildResponses, which gets the nodes of a group from Responses.
 * The state and functional-class lists and their keys come from the layer collections, called with
 * the same layer and node.
 */
#include "engine/DiagComPrimitiveElement.h"

#include <memory>

#include "engine/DiagLayer.h"
#include "engine/LayerCollections.h"
#include "engine/LoadedProject.h"
#include "engine/OdxDatabase.h"
#include "engine/OdxXml.h"
#include "engine/RequestElement.h"
#include "engine/ResponseElement.h"

namespace engine {

namespace {

// Rows are indexed by ResponseGroup, so row 0 must stay Positive and row 1 Negative.
// GlobalNegative has no row because those responses come from the layer and not from references of
// the service.
const char* const kResponseReferences[][2] = {
    {"POS-RESPONSE-REFS/POS-RESPONSE-REF", "POS-RESPONSE"},
    {"NEG-RESPONSE-REFS/NEG-RESPONSE-REF", "NEG-RESPONSE"},
};

}  // namespace

DiagComPrimitiveElement::DiagComPrimitiveElement(LoadedProject& project, const DiagLayer& layer,
                                                 const XmlNode* diagComm)
    : NamedElement<OdxDiagComPrimitiveElement>(TextsOf(diagComm)),
      m_project(project),
      m_layer(layer),
      m_element(diagComm),
      m_isService(ElementName(diagComm) == "DIAG-SERVICE")
{
    // For a job m_request stays null and both response vectors stay empty, so GetRequest answers
    // null and the response lists come out empty.
    if (!m_isService)
        return;
    const OdxDatabase& database = project.Database();
    const std::vector<const XmlNode*> requests = ReferenceTargets(database, diagComm, "REQUEST-REF", "REQUEST");
    // Where the path yields several targets, the first one counts.
    m_request = requests.empty() ? nullptr : requests.front();
    // GlobalNegative is 2, so the loop fills groups 0 and 1, which is the full size of
    // m_responses.
    for (int group = Positive; group < GlobalNegative; ++group)
        m_responses[group] =
            ReferenceTargets(database, diagComm, kResponseReferences[group][0], kResponseReferences[group][1]);
}

DiagComPrimitiveElement* DiagComPrimitiveElement::For(LoadedProject& project, const DiagLayer& layer,
                                                      const XmlNode* diagComm)
{
    return project.ElementFor<DiagComPrimitiveElement>(&layer, diagComm, [&] {
        return project.Store().New<DiagComPrimitiveElement>(project, layer, diagComm);
    });
}

bool DiagComPrimitiveElement::IsPrimitive(const XmlNode* element)
{
    const std::string name = ElementName(element);
    return name == "DIAG-SERVICE" || name == "SINGLE-ECU-JOB";
}

std::string DiagComPrimitiveElement::GetEcuStateTransitionListKey(const std::string& semantic)
{
    return EcuStateTransitionListKeyOf(m_project, m_layer, m_element, semantic);
}

std::string DiagComPrimitiveElement::GetPreConditionStateListKey(const std::string& semantic)
{
    return PreConditionStateListKeyOf(m_project, m_layer, m_element, semantic);
}

std::string DiagComPrimitiveElement::GetFunctionalClassListKey()
{
    return FunctionalClassListKeyOf(m_project, m_layer, m_element);
}

OdxNamedList* DiagComPrimitiveElement::GetEcuStateTransitionList(const std::string& semantic)
{
    return EcuStateTransitionListOf(m_project, m_layer, m_element, semantic);
}

OdxNamedList* DiagComPrimitiveElement::GetPreConditionStateList(const std::string& semantic)
{
    return PreConditionStateListOf(m_project, m_layer, m_element, semantic);
}

OdxNamedList* DiagComPrimitiveElement::GetFunctionalClassList()
{
    return FunctionalClassListOf(m_project, m_layer, m_element);
}

OdxRequestElement* DiagComPrimitiveElement::GetRequest()
{
    return m_request ? RequestElement::For(m_project, m_layer, m_request) : nullptr;
}

OdxNamedList* DiagComPrimitiveElement::GetResponseList()
{
    return m_allResponses.Get([this] { return BuildResponses(Positive, GlobalNegative); });
}

OdxNamedList* DiagComPrimitiveElement::GetResponseListByType(std::int32_t type)
{
    // The public type codes are mapped case by case, so their values need not match the
    // ResponseGroup indexes.
    int group;
    switch (type) {
    case kOdxPositiveResponse:
        group = Positive;
        break;
    case kOdxNegativeResponse:
        group = Negative;
        break;
    case kOdxGlobalNegativeResponse:
        group = GlobalNegative;
        break;
    default:
        return nullptr;
    }
    // The range [group, group] selects a single group, and each group has its own lazy list beside
    // the combined one.
    return m_responsesByGroup[group].Get([this, group] { return BuildResponses(group, group); });
}

std::vector<const XmlNode*> DiagComPrimitiveElement::Responses(int group) const
{
    // m_responses has no slot for GlobalNegative, so that group must not reach this index.
    if (group != GlobalNegative)
        return m_responses[group];
    std::vector<const XmlNode*> responses;
    // A job exchanges no messages of its own: the layer's global negative responses are a service's.
    if (m_isService)
        for (const LayerItem& item : m_layer.View().Items(LayerItemKind::GlobalNegResponse))
            responses.push_back(item.element);
    return responses;
}

NamedList* DiagComPrimitiveElement::BuildResponses(int first, int last)
{
    NamedList* list = m_project.Store().Make<NamedList>();
    // Group order puts positive responses first, then negative, then global negative ones. A
    // response for which no element is made is left out.
    for (int group = first; group <= last; ++group)
        for (const XmlNode* response : Responses(group))
            if (ResponseElement* element = ResponseElement::For(m_project, m_layer, response))
                list->AddKept(element->ShortName(), element);
    return list;
}

}  // namespace engine
