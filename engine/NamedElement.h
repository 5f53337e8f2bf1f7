// The name operations every engine element shares: short name, long name and description
// texts taken once from the element's ODX node (or given), written into the caller's buffer
// cut to 124 bytes. `NamedElement<Kind>` implements them for any element kind of the API.
#ifndef MCD_ENGINE_NAMEDELEMENT_H
#define MCD_ENGINE_NAMEDELEMENT_H

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/EngineText.h"
#include "engine/XmlNode.h"

namespace engine {

struct ElementTexts {
    std::string shortName;
    std::string longName;
    std::string description;
};

// SHORT-NAME, LONG-NAME and the flattened DESC of an ODX element; empty texts for null.
ElementTexts TextsOf(const XmlNode* element);

// The empty text, for elements without a long name or description.
const std::string& NoText();

template <class Kind>
class NamedElement : public Kind {
public:
    explicit NamedElement(ElementTexts texts)
        : m_shortName(std::move(texts.shortName)),
          m_more(texts.longName.empty() && texts.description.empty()
                     ? nullptr
                     : new MoreTexts{std::move(texts.longName), std::move(texts.description)})
    {
    }

    std::int32_t GetDescription(char* text) override
    {
        CopyCut(m_more ? m_more->description : NoText(), text, kElementTextBytes);
        return 0;
    }
    void GetLongName(char* text) override { CopyCut(m_more ? m_more->longName : NoText(), text, kElementTextBytes); }
    void GetShortName(char* text) override { CopyCut(m_shortName, text, kElementTextBytes); }

    const std::string& ShortName() const { return m_shortName; }

private:
    // Most elements have neither: these are kept apart, and only when there is one.
    struct MoreTexts {
        std::string longName;
        std::string description;
    };

    const std::string m_shortName;
    const std::unique_ptr<const MoreTexts> m_more;
};

}  // namespace engine

#endif
