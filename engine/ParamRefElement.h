// The PARAMs of a request or response as their message lists them: each gives the parameter
// element of its PARAM seen from the viewed layer and the parameter of the same message that
// is its length key. One element per (layer, PARAM), made through `For` and owned by the
// project's element cache; `ParamRefList` builds a message's list of them.
#ifndef MCD_ENGINE_PARAMREFELEMENT_H
#define MCD_ENGINE_PARAMREFELEMENT_H

#include <memory>
#include <vector>

#include "engine/EngineText.h"
#include "engine/LoadedProject.h"
#include "engine/NamedElement.h"
#include "engine/NamedList.h"
#include "engine/OnceFlag.h"
#include "engine/ParameterElement.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class DiagLayer;

// The PARAM of the same message that the LENGTH-KEY-REF of the PARAM's data object (as the
// layer sees it) names in a DIAG-CODED-TYPE of PARAM-LENGTH-INFO-TYPE, or null; an unmatched
// reference is logged.
const XmlNode* LengthKeyParam(const DiagLayer& layer, const XmlNode* dataObject, const XmlNode* param);

// What request and response parameters share; `Self` is the concrete class. A PARAM with a
// name of its own gives its names through its parameter element, made with it; one without
// (which the parameter element names after its data object) keeps its own empty names and
// makes the parameter element when it is asked for.
template <class Kind, class Self>
class ParamRefElement : public Kind {
public:
    ParamRefElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* param)
        : m_project(project), m_layer(layer), m_param(param)
    {
        ElementTexts texts = TextsOf(param);
        if (texts.shortName.empty())
            m_ownTexts.reset(new ElementTexts(std::move(texts)));
        else
            m_parameter = ParameterElement::For(project, layer, param, std::move(texts));
    }

    // The element of the PARAM seen from `layer`: the same on every call.
    static Self* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* param)
    {
        return project.ElementFor<Self>(&layer, param,
                                        [&] { return project.Store().New<Self>(project, layer, param); });
    }

    std::int32_t GetDescription(char* text) override
    {
        if (m_parameter)
            return m_parameter->GetDescription(text);
        CopyCut(m_ownTexts->description, text, kElementTextBytes);
        return 0;
    }
    void GetLongName(char* text) override
    {
        if (m_parameter)
            m_parameter->GetLongName(text);
        else
            CopyCut(m_ownTexts->longName, text, kElementTextBytes);
    }
    void GetShortName(char* text) override
    {
        if (m_parameter)
            m_parameter->GetShortName(text);
        else
            CopyCut(m_ownTexts->shortName, text, kElementTextBytes);
    }
    const std::string& ShortName() const { return m_parameter ? m_parameter->ShortName() : m_ownTexts->shortName; }

    // Never null.
    OdxParameterElement* GetParameter() override
    {
        return m_parameter ? m_parameter : ParameterOf(m_project, m_layer, m_param);
    }

    // Null for a parameter without a length key.
    Kind* GetLengthKey() override
    {
        m_lengthKeyOnce.Call([this] {
            ParameterElement* parameter = m_parameter ? m_parameter : ParameterOf(m_project, m_layer, m_param);
            const XmlNode* key = LengthKeyParam(m_layer, parameter->DataObjectNode(), m_param);
            if (key)
                m_lengthKey = For(m_project, m_layer, key);
        });
        return m_lengthKey;
    }

    // No meaning to the system: false.
    bool PassThroughF() override { return false; }

private:
    LoadedProject& m_project;
    const DiagLayer& m_layer;
    const XmlNode* m_param;
    ParameterElement* m_parameter = nullptr;
    std::unique_ptr<const ElementTexts> m_ownTexts;
    OnceFlag m_lengthKeyOnce;
    Self* m_lengthKey = nullptr;
};

class RequestParameterElement final
    : public ParamRefElement<OdxRequestParameterElement, RequestParameterElement> {
public:
    using ParamRefElement::ParamRefElement;
};

class ResponseParameterElement final
    : public ParamRefElement<OdxResponseParameterElement, ResponseParameterElement> {
public:
    // Reads the CODED-VALUEs of an NRC-CONST once.
    ResponseParameterElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* param);

    // An NRC-CONST's coded values (type 11, decimal text; at most 100 of at most 255
    // characters); count 0 for other parameters. Never null.
    OdxNrcConstValues* GetNrcConstValues() override { return &m_nrcConstValues; }

private:
    std::vector<ValueText> m_values;
    OdxNrcConstValues m_nrcConstValues;
};

// The PARAMs of a REQUEST or response, by short name (the first of a name wins); empty for none.
template <class Element>
NamedList* ParamRefList(LoadedProject& project, const DiagLayer& layer, const XmlNode* message)
{
    NamedList* list = project.Store().Make<NamedList>();
    const XmlNode* params = message ? message->FirstChildElement("PARAMS") : nullptr;
    const XmlNode* first = params ? params->FirstChildElement("PARAM") : nullptr;
    std::size_t count = 0;
    for (const XmlNode* param = first; param; param = param->NextSiblingElement("PARAM"))
        ++count;
    list->Reserve(count);
    for (const XmlNode* param = first; param; param = param->NextSiblingElement("PARAM")) {
        Element* element = Element::For(project, layer, param);
        list->AddKept(element->ShortName(), element);
    }
    return list;
}

}  // namespace engine

#endif
