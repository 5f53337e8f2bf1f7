// The index of every element with an ID attribute across a project's documents, and the
// resolution of ID-REFs through it (DOCREF naming the container or layer to look in). Built
// once while the database loads, read-only afterwards; the documents own the nodes and the ID
// texts the index is keyed by, and outlive it.
#ifndef MCD_ENGINE_IDINDEX_H
#define MCD_ENGINE_IDINDEX_H

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <tinyxml.h>

#include "engine/OdxDocument.h"

namespace engine {

class IdIndex {
public:
    // Indexes every ID of the documents. `layers` are the diagnostic layer elements, which
    // scope a DOCREF like the top-level element (container) each ID lies in.
    IdIndex(const std::vector<OdxDocument>& documents, const std::unordered_set<const TiXmlElement*>& layers);
    IdIndex(const IdIndex&) = delete;
    IdIndex& operator=(const IdIndex&) = delete;

    // The element that a reference element (with ID-REF and perhaps DOCREF) names: with a
    // DOCREF the first of that ID in a container or layer of that short name; without, the
    // first in the reference's own document, else the first anywhere. Null for a null
    // reference; null and a log line naming the reference when nothing matches.
    const TiXmlElement* Resolve(const TiXmlElement* reference) const;

    // The same lookup from its parts, without a log line; `from` is the referring node or its
    // document (may be null).
    const TiXmlElement* Find(std::string_view id, std::string_view docref, const TiXmlNode* from) const;

    // The name the messages use for the document holding a node.
    std::string DocumentName(const TiXmlNode* node) const;

    std::size_t Size() const { return m_list.size(); }

private:
    static constexpr std::uint32_t kNone = ~std::uint32_t(0);

    struct Entry {
        const TiXmlElement* element;
        const TiXmlDocument* document;
        const std::string* container;  // short name of the top-level element
        const std::string* layer;      // short name of the enclosing layer, or null
        std::uint32_t next;            // the next entry of the same ID, in document order
    };

    struct Chain {
        std::uint32_t first;
        std::uint32_t last;
    };

    // IDs as views of the attribute values the documents hold.
    std::vector<Entry> m_list;
    std::unordered_map<std::string_view, Chain> m_chains;
    std::unordered_map<const TiXmlDocument*, std::string> m_documentNames;
    std::deque<std::string> m_scopeNames;  // the texts the entries point to
};

}  // namespace engine

#endif
