/*
 * Maps each ID text to its first entry and chains further entries of the same ID behind it in
 * document order. Lookup picks one entry from a chain by DOCREF or by the referring document, and
 * LookupReference adds the log line for a miss. Resolve and ResolveLayer share that path and
 * differ only in what they make of the entry. Entries hold positions in the outlines, so the
 * database's document list must keep its order.
 */
#include "engine/IdIndex.h"

#include <sstream>

#include "engine/EngineLog.h"
#include "engine/OdxDatabase.h"

namespace engine {

IdIndex::IdIndex(const OdxDatabase& database) : m_database(database)
{
    const std::vector<OdxDocument>& documents = database.Documents();
    std::size_t count = 0;
    // Counted beforehand because the list, the name index and the array of chain ends are all
    // sized by the total.
    for (const OdxDocument& document : documents)
        count += document.outline.ids.size();
    m_list.reserve(count);
    m_first.Reserve(count);
    // While indexing, the last entry of each chain by its first.
    std::vector<std::uint32_t> last(count);
    const auto idOf = [this](std::size_t entry) { return IdOf(entry); };
    const auto nameOf = [this](std::size_t d) { return NameOf(d); };
    m_documents.Reserve(documents.size());
    for (std::size_t d = 0; d < documents.size(); ++d) {
        const OdxOutline& outline = documents[d].outline;
        for (std::uint32_t i = 0; i < outline.ids.size(); ++i) {
            const auto index = static_cast<std::uint32_t>(m_list.size());
            m_list.push_back(Entry{static_cast<std::uint32_t>(d), i, kNone});
            // Insert gives back the entry already held for this ID, or the new index if there was
            // none. With one ID at entries 0, 3 and 5, it returns 0 each time: entry 3 is linked
            // behind 0, then 5 behind last[0], which is 3, without walking the chain.
            const std::size_t first = m_first.Insert(outline.IdText(outline.ids[i]), index, idOf);
            if (first != index)
                m_list[last[first]].next = index;
            last[first] = index;
        }
        m_documents.Insert(documents[d].name, d, nameOf);
    }
}

std::string_view IdIndex::IdOf(std::size_t entry) const
{
    const OdxOutline& outline = m_database.Documents()[m_list[entry].document].outline;
    return outline.IdText(outline.ids[m_list[entry].id]);
}

std::string_view IdIndex::NameOf(std::size_t document) const
{
    return m_database.Documents()[document].name;
}

std::uint32_t IdIndex::Lookup(std::string_view id, std::string_view docref, const XmlNode* from) const
{
    const std::size_t found = m_first.Find(id, [this](std::size_t entry) { return IdOf(entry); });
    if (found == NameIndex::npos)
        return kNone;
    const auto first = static_cast<std::uint32_t>(found);
    // A DOCREF is binding: when no entry of the chain lies in its scope, the lookup fails instead
    // of falling back to another document.
    if (!docref.empty()) {
        for (std::uint32_t i = first; i != kNone; i = m_list[i].next)
            if (InScope(m_list[i], docref))
                return i;
        return kNone;
    }
    // With a single candidate or no referring node there is nothing to choose, so the first entry
    // stands.
    if (m_list[first].next == kNone || !from)
        return first;
    // The reference's own document is built: it holds the reference.
    const XmlDocument* document = from->GetDocument();
    // Compares trees by address through BuiltTree, so that the search itself asks for no element
    // of the other documents.
    for (std::uint32_t i = first; i != kNone; i = m_list[i].next)
        if (m_database.BuiltTree(m_list[i].document) == document)
            return i;
    return first;
}

std::uint32_t IdIndex::LookupReference(const XmlNode* reference) const
{
    const XmlAttribute* id = reference->FindAttribute("ID-REF");
    const XmlAttribute* docref = reference->FindAttribute("DOCREF");
    const std::string_view idText = id ? id->ValueStr() : std::string_view();
    const std::string_view docrefText = docref ? docref->ValueStr() : std::string_view();
    // A missing or empty ID-REF counts as unresolved and is logged like an unknown ID.
    const std::uint32_t entry = idText.empty() ? kNone : Lookup(idText, docrefText, reference);
    if (entry == kNone) {
        std::ostringstream line;
        line << "unresolved reference " << reference->ValueStr() << " ID-REF=\"" << idText << "\"";
        if (!docrefText.empty())
            line << " DOCREF=\"" << docrefText << "\"";
        line << " in " << DocumentName(reference) << " at line " << reference->Row();
        // Passing the reference as the place ties the line to its document's log scope, so
        // resolving it again does not repeat the line.
        LogDataDefect(reference, line.str());
    }
    return entry;
}

bool IdIndex::InScope(const Entry& entry, std::string_view docref) const
{
    const OdxOutline& outline = m_database.Documents()[entry.document].outline;
    const OdxOutline::Id& id = outline.ids[entry.id];
    // The DOCREF may name either the container or the layer; an ID outside every layer can match
    // by its container only.
    return outline.containers[id.container] == docref ||
           (id.layer != OdxOutline::kNone && outline.layers[id.layer].shortName == docref);
}

const XmlNode* IdIndex::ElementOf(std::uint32_t entry) const
{
    // Accepts kNone, so callers can pass on a failed lookup unchecked.
    return entry == kNone ? nullptr : m_database.IdElement(m_list[entry].document, m_list[entry].id);
}

const XmlNode* IdIndex::Find(std::string_view id, std::string_view docref, const XmlNode* from) const
{
    return ElementOf(Lookup(id, docref, from));
}

const XmlNode* IdIndex::Resolve(const XmlNode* reference) const
{
    return reference ? ElementOf(LookupReference(reference)) : nullptr;
}

const DiagLayer* IdIndex::ResolveLayer(const XmlNode* reference, const XmlNode** other) const
{
    if (!reference)
        return nullptr;
    const std::uint32_t entry = LookupReference(reference);
    if (entry == kNone)
        return nullptr;
    const Entry& found = m_list[entry];
    const OdxOutline::Id& id = m_database.Documents()[found.document].outline.ids[found.id];
    // Here self gives the position of the layer that the element itself is, while the layer field
    // used in InScope gives the one it lies in. The outline alone answers this, so no element is
    // fetched for a layer.
    if (id.self != OdxOutline::kNone)
        return m_database.Layer(found.document, id.self);
    // Written in this case only; callers must set it beforehand to tell an unresolved reference
    // from one to another kind of element.
    if (other)
        *other = ElementOf(entry);
    return nullptr;
}

std::string IdIndex::DocumentName(const XmlNode* node) const
{
    const XmlDocument* document = node ? node->GetDocument() : nullptr;
    if (!document)
        return std::string("?");
    const std::vector<OdxDocument>& documents = m_database.Documents();
    const std::size_t named = m_documents.Find(document->ValueStr(), [this](std::size_t d) { return NameOf(d); });
    // The name is only a quick guess, as two documents could carry the same one; the tree's
    // address confirms it, and otherwise the scan below compares every document.
    if (named != NameIndex::npos && m_database.BuiltTree(named) == document)
        return documents[named].name;
    for (std::size_t d = 0; d < documents.size(); ++d)
        if (m_database.BuiltTree(d) == document)
            return documents[d].name;
    return std::string("?");
}

}  // namespace engine
