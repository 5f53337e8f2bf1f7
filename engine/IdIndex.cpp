#include "engine/IdIndex.h"

#include <sstream>
#include <utility>

#include "engine/EngineLog.h"
#include "engine/OdxXml.h"

namespace engine {

IdIndex::IdIndex(const std::vector<OdxDocument>& documents, const std::unordered_set<const TiXmlElement*>& layers)
{
    static const std::string kId = "ID";
    for (const OdxDocument& document : documents) {
        m_documentNames[document.xml.get()] = document.name;
        const TiXmlElement* root = document.Root();
        if (!root)
            continue;
        for (const TiXmlElement* top = root->FirstChildElement(); top; top = top->NextSiblingElement()) {
            m_scopeNames.push_back(ShortNameOf(top));
            const std::string* container = &m_scopeNames.back();
            // Depth-first in document order without recursion, which is the order the nodes lie
            // in memory; `enclosing` holds the enclosing layers with the layer name each one hides.
            const std::string* layer = nullptr;
            std::vector<std::pair<const TiXmlNode*, const std::string*>> enclosing;
            const TiXmlNode* node = top;
            for (;;) {
                const TiXmlElement* element = node->ToElement();
                if (element) {
                    if (layers.count(element)) {
                        enclosing.emplace_back(element, layer);
                        m_scopeNames.push_back(ShortNameOf(element));
                        layer = &m_scopeNames.back();
                    }
                    if (const std::string* id = element->Attribute(kId)) {
                        const auto index = static_cast<std::uint32_t>(m_list.size());
                        m_list.push_back(Entry{element, document.xml.get(), container, layer, kNone});
                        const auto chain = m_chains.emplace(std::string_view(*id), Chain{index, index});
                        if (!chain.second) {
                            m_list[chain.first->second.last].next = index;
                            chain.first->second.last = index;
                        }
                    }
                    if (element->FirstChild()) {
                        node = element->FirstChild();
                        continue;
                    }
                }
                // Leave the node, and its ancestors whose last child it is.
                for (;;) {
                    if (!enclosing.empty() && enclosing.back().first == node) {
                        layer = enclosing.back().second;
                        enclosing.pop_back();
                    }
                    if (node == top || node->NextSibling())
                        break;
                    node = node->Parent();
                }
                if (node == top)
                    break;
                node = node->NextSibling();
            }
        }
    }
}

const TiXmlElement* IdIndex::Find(std::string_view id, std::string_view docref, const TiXmlNode* from) const
{
    const auto found = m_chains.find(id);
    if (found == m_chains.end())
        return nullptr;
    const Chain chain = found->second;
    if (!docref.empty()) {
        for (std::uint32_t i = chain.first; i != kNone; i = m_list[i].next)
            if (*m_list[i].container == docref || (m_list[i].layer && *m_list[i].layer == docref))
                return m_list[i].element;
        return nullptr;
    }
    if (chain.first == chain.last || !from)
        return m_list[chain.first].element;
    const TiXmlDocument* document = from->GetDocument();
    for (std::uint32_t i = chain.first; i != kNone; i = m_list[i].next)
        if (m_list[i].document == document)
            return m_list[i].element;
    return m_list[chain.first].element;
}

const TiXmlElement* IdIndex::Resolve(const TiXmlElement* reference) const
{
    if (!reference)
        return nullptr;
    static const std::string kIdRef = "ID-REF";
    static const std::string kDocRef = "DOCREF";
    const std::string* id = reference->Attribute(kIdRef);
    const std::string* docref = reference->Attribute(kDocRef);
    const std::string_view idText = id ? std::string_view(*id) : std::string_view();
    const std::string_view docrefText = docref ? std::string_view(*docref) : std::string_view();
    const TiXmlElement* target = idText.empty() ? nullptr : Find(idText, docrefText, reference);
    if (!target) {
        std::ostringstream line;
        line << "unresolved reference " << reference->ValueStr() << " ID-REF=\"" << idText << "\"";
        if (!docrefText.empty())
            line << " DOCREF=\"" << docrefText << "\"";
        line << " in " << DocumentName(reference) << " at line " << reference->Row();
        LogDataDefect(reference, line.str());
    }
    return target;
}

std::string IdIndex::DocumentName(const TiXmlNode* node) const
{
    const TiXmlDocument* document = node ? node->GetDocument() : nullptr;
    const auto found = m_documentNames.find(document);
    return found == m_documentNames.end() ? std::string("?") : found->second;
}

}  // namespace engine
