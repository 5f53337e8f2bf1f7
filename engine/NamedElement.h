// The name operations every engine element shares: short name, long name and description
// texts taken once from the element's ODX node (or given), written into the caller's buffer
// cut to 124 bytes. `NamedElement<Kind>` implements them for any element kind of the API.
#ifndef MCD_ENGINE_NAMEDELEMENT_H
#define MCD_ENGINE_NAMEDELEMENT_H

#include <cstdint>
#include <string>
#include <utility>

#include <tinyxml.h>

#include "engine/EngineText.h"

namespace engine {

struct ElementTexts {
    std::string shortName;
    std::string longName;
    std::string description;
};

// SHORT-NAME, LONG-NAME and the flattened DESC of an ODX element; empty texts for null.
ElementTexts TextsOf(const TiXmlElement* element);

template <class Kind>
class NamedElement : public Kind {
public:
    explicit NamedElement(ElementTexts texts) : m_texts(std::move(texts)) {}

    std::int32_t GetDescription(char* text) override
    {
        CopyCut(m_texts.description, text, kElementTextBytes);
        return 0;
    }
    void GetLongName(char* text) override { CopyCut(m_texts.longName, text, kElementTextBytes); }
    void GetShortName(char* text) override { CopyCut(m_texts.shortName, text, kElementTextBytes); }

    const std::string& ShortName() const { return m_texts.shortName; }

private:
    const ElementTexts m_texts;
};

}  // namespace engine

#endif
