// A functional class: a FUNCT-CLASS of a location with the data primitives (DIAG-SERVICEs) whose
// FUNCT-CLASS-REFS name it. One element per (layer, FUNCT-CLASS), made through `For` and owned by
// the project's element cache; its list is built on first request.
#ifndef MCD_ENGINE_FUNCTIONALCLASSELEMENT_H
#define MCD_ENGINE_FUNCTIONALCLASSELEMENT_H

#include <string>
#include <vector>

#include "engine/NamedElement.h"
#include "engine/NamedList.h"
#include "engine/OnceFlag.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class DiagLayer;
class LoadedProject;

class FunctionalClassElement final : public NamedElement<OdxFunctionalClassElement> {
public:
    FunctionalClassElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* functionalClass);
    static FunctionalClassElement* For(LoadedProject& project, const DiagLayer& layer,
                                       const XmlNode* functionalClass);

    // The layer's DIAG-SERVICEs that refer to a functional class of this short name.
    OdxNamedList* GetDataPrimitiveList() override;
    std::string GetDataPrimitiveListKey() override;

private:
    const std::vector<const XmlNode*>& Services();

    LoadedProject& m_project;
    const DiagLayer& m_layer;
    OnceFlag m_servicesOnce;
    std::vector<const XmlNode*> m_services;
    LazyList m_dataPrimitives;
};

}  // namespace engine

#endif
