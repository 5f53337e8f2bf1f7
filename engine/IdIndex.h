// The index of every element with an ID attribute across a project's documents, and the
// resolution of ID-REFs through it (DOCREF naming the container or layer to look in). Built
// once from the documents' outlines while the database loads, read-only afterwards; the
// outlines own the ID texts the index is keyed by, and outlive it. An element is found in its
// document's tree, which resolving builds when it is not built yet.
#ifndef MCD_ENGINE_IDINDEX_H
#define MCD_ENGINE_IDINDEX_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/NameIndex.h"
#include "engine/XmlNode.h"

namespace engine {

class DiagLayer;
class OdxDatabase;

class IdIndex {
public:
    // Indexes every ID of the database's documents; a DOCREF is scoped by the top-level element
    // (container) or the diagnostic layer each ID lies in.
    explicit IdIndex(const OdxDatabase& database);
    IdIndex(const IdIndex&) = delete;
    IdIndex& operator=(const IdIndex&) = delete;

    // The element that a reference element (with ID-REF and perhaps DOCREF) names: with a
    // DOCREF the first of that ID in a container or layer of that short name; without, the
    // first in the reference's own document, else the first anywhere. Null for a null
    // reference; null and a log line naming the reference when nothing matches.
    const XmlNode* Resolve(const XmlNode* reference) const;

    // The layer that a reference names, found as Resolve finds its element but without building
    // the layer's document; null when it names none (with Resolve's log line when nothing matches).
    // When `other` is given and the reference names an element that is no layer, it gets that element.
    const DiagLayer* ResolveLayer(const XmlNode* reference, const XmlNode** other = nullptr) const;

    // The same lookup as Resolve from its parts, without a log line; `from` is the referring
    // node or its document (may be null).
    const XmlNode* Find(std::string_view id, std::string_view docref, const XmlNode* from) const;

    // The name the messages use for the document holding a node.
    std::string DocumentName(const XmlNode* node) const;

    std::size_t Size() const { return m_list.size(); }

private:
    static constexpr std::uint32_t kNone = ~std::uint32_t(0);

    // An ID of a document's outline, which knows the container and layer it lies in.
    struct Entry {
        std::uint32_t document;
        std::uint32_t id;
        std::uint32_t next;  // the next entry of the same ID, in document order
    };

    // The ID text of an entry.
    std::string_view IdOf(std::size_t entry) const;
    // The name of a document.
    std::string_view NameOf(std::size_t document) const;
    // The entry that the parts name, or kNone.
    std::uint32_t Lookup(std::string_view id, std::string_view docref, const XmlNode* from) const;
    // The entry that a reference names, or kNone with a log line.
    std::uint32_t LookupReference(const XmlNode* reference) const;
    const XmlNode* ElementOf(std::uint32_t entry) const;
    // Whether the entry lies in a container or layer of that short name.
    bool InScope(const Entry& entry, std::string_view docref) const;

    const OdxDatabase& m_database;
    std::vector<Entry> m_list;
    NameIndex m_first;  // the first entry of each ID text
    NameIndex m_documents;  // each document by its name, which its tree carries as its value
};

}  // namespace engine

#endif
