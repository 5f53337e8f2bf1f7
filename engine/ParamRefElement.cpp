/*
 * Resolves two things about a message parameter from its XML: the sibling parameter that carries
 * its length, and the list of values of an NRC-CONST. The length key is looked up on demand by ID,
 * while the values are converted once in the constructor and kept in the element.
 */
#include "engine/ParamRefElement.h"

#include <cstring>

#include "engine/DataObject.h"
#include "engine/DiagLayer.h"
#include "engine/EngineLog.h"
#include "engine/EngineText.h"
#include "engine/OdxXml.h"

namespace engine {

namespace {

// Values an NRC-CONST hands out, and the characters of each.
constexpr std::size_t kMaxNrcConstValues = 100;
constexpr std::size_t kNrcConstValueBytes = 255;
constexpr std::int32_t kUnsignedType = 11;  // A_UINT32

}  // namespace

// Null has two meanings: the type needs no length key, or its reference finds no parameter, which
// is also logged. `param` must have a parent.
const XmlNode* LengthKeyParam(const DiagLayer& layer, const XmlNode* dataObject, const XmlNode* param)
{
    const XmlNode* coded = Child(dataObject ? dataObject : param, "DIAG-CODED-TYPE");
    if (Attribute(coded, "xsi:type") != "PARAM-LENGTH-INFO-TYPE")
        return nullptr;
    const XmlNode* reference = Child(coded, "LENGTH-KEY-REF");
    // An empty ID must match nothing, or the first sibling without an ID would be taken.
    const std::string id = Attribute(reference, "ID-REF");
    const XmlNode* message = param->Parent();
    for (const XmlNode* sibling = message->FirstChildElement("PARAM"); sibling;
         sibling = sibling->NextSiblingElement("PARAM"))
        if (!id.empty() && Attribute(sibling, "ID") == id)
            return sibling;
    LogDataDefect(param, "layer " + layer.ShortName() + ": parameter " + ShortNameOf(param) +
                  ": LENGTH-KEY-REF ID-REF=\"" + id + "\" names no parameter of its message, so it has no length key");
    return nullptr;
}

ResponseParameterElement::ResponseParameterElement(LoadedProject& project, const DiagLayer& layer,
                                                   const XmlNode* param)
    : ParamRefElement(project, layer, param)
{
    // The attribute may be absent, so it is tested before the comparison.
    const char* type = param->Attribute("xsi:type");
    if (type && std::strcmp(type, "NRC-CONST") == 0) {
        const CodedType coded = ReadCodedType(Child(param, "DIAG-CODED-TYPE"));
        for (const XmlNode* value : ElementsAt(param, "CODED-VALUES/CODED-VALUE")) {
            // Values after the hundredth are left out.
            if (m_values.size() == kMaxNrcConstValues)
                break;
            const std::string text = FlatText(value);
            const std::string decimal = CodedValueDecimal(text, coded.baseDataType, coded.bitLength);
            ValueText entry{};
            entry.type = kUnsignedType;
            // A value without a decimal form is handed out as its original text.
            CopyCut(decimal.empty() ? text : decimal, entry.text, kNrcConstValueBytes);
            m_values.push_back(entry);
        }
    }
    m_nrcConstValues.count = static_cast<std::int32_t>(m_values.size());
    // Taken after the vector is filled, since growth would move the entries; m_values must not
    // change afterwards.
    m_nrcConstValues.values = m_values.data();
}

}  // namespace engine
