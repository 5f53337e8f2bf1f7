// A diagnostic-communication primitive: a DIAG-SERVICE or SINGLE-ECU-JOB as seen from one
// location (viewed layer), with its request and its responses. One element per (layer,
// DIAG-COMM), made through `For` and owned by the project's element cache.
#ifndef MCD_ENGINE_DIAGCOMPRIMITIVEELEMENT_H
#define MCD_ENGINE_DIAGCOMPRIMITIVEELEMENT_H

#include <string>
#include <vector>

#include "engine/NamedElement.h"
#include "engine/NamedList.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class DiagLayer;
class LoadedProject;

class DiagComPrimitiveElement final : public NamedElement<OdxDiagComPrimitiveElement> {
public:
    // Resolves the REQUEST-REF and the response references once (dangling ones are logged).
    DiagComPrimitiveElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* diagComm);

    // The primitive of a DIAG-SERVICE or SINGLE-ECU-JOB seen from `layer`: the same element on
    // every call.
    static DiagComPrimitiveElement* For(LoadedProject& project, const DiagLayer& layer,
                                        const XmlNode* diagComm);

    // Whether the element is a DIAG-SERVICE or SINGLE-ECU-JOB.
    static bool IsPrimitive(const XmlNode* element);

    // Keys name the list kind and the list's members (never empty), as the layer collections
    // make them.
    std::string GetEcuStateTransitionListKey(const std::string& semantic) override;
    std::string GetPreConditionStateListKey(const std::string& semantic) override;
    std::string GetFunctionalClassListKey() override;
    // The lists of the layer collections; null when empty.
    OdxNamedList* GetEcuStateTransitionList(const std::string& semantic) override;
    OdxNamedList* GetPreConditionStateList(const std::string& semantic) override;
    OdxNamedList* GetFunctionalClassList() override;

    // The REQUEST of a service; null for a job, a service without one or a dangling reference.
    OdxRequestElement* GetRequest() override;
    OdxNamedList* GetResponseList() override;
    // kOdxPositiveResponse, kOdxNegativeResponse or kOdxGlobalNegativeResponse; null otherwise.
    OdxNamedList* GetResponseListByType(std::int32_t type) override;

    // No meaning to the system: 0.
    std::int32_t PassThroughA() override { return 0; }
    std::int32_t PassThroughB() override { return 0; }
    std::int32_t PassThroughC() override { return 0; }
    std::int32_t PassThroughD() override { return 0; }

private:
    enum ResponseGroup { Positive, Negative, GlobalNegative, GroupCount };

    // The responses of the groups [first, last] in group order.
    NamedList* BuildResponses(int first, int last);
    // The resolved responses of one group.
    std::vector<const XmlNode*> Responses(int group) const;

    LoadedProject& m_project;
    const DiagLayer& m_layer;
    const XmlNode* m_element;
    bool m_isService;
    const XmlNode* m_request = nullptr;
    std::vector<const XmlNode*> m_responses[GlobalNegative];
    LazyList m_allResponses;
    LazyList m_responsesByGroup[GroupCount];
};

}  // namespace engine

#endif
