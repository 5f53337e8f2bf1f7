/*
 * Turns the PARENT-REFs and the contents of a layer element into the lookup tables that short-name
 * references are resolved against. A request for a view first builds the views of all ancestors
 * with an explicit stack, then collects the layer's own items and merges them over those of its
 * parents, kind by kind. The merged sequence holds pointers into the own-item stores of this layer
 * and its ancestors, so those stores must never move. Building runs under the database's view
 * mutex, and finished views are read without it. Lookups and SNREF resolution work only on the
 * finished view.
 */
#include "engine/DiagLayer.h"

#include <climits>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/OdxDatabase.h"
#include "engine/OdxXml.h"

namespace engine {

namespace {

// Indexed by the numeric value of LayerType, so the order must match the enum; LayerTypeOf turns
// the index back into the type.
const char* const kLayerTypeNames[] = {"ECU-SHARED-DATA", "PROTOCOL", "FUNCTIONAL-GROUP", "BASE-VARIANT",
                                       "ECU-VARIANT"};

// Lies outside the values of ParentLink::Group, which start at 0 because they index the exclusion
// sets.
constexpr int kGroupNone = -1;

// Where a layer keeps its own items of one kind: a container path below the layer element and
// the item element names ('|'-separated) among its children. Alternative spellings of the
// ODX versions are further sources of the same kind.
struct ItemSource {
    LayerItemKind kind;
    const char* container;
    const char* items;
};

// Rows of the same kind add up: items under MUXS come first, those under MUXES follow in the same
// range. The row order is therefore also the order of the own items within a kind.
constexpr ItemSource kItemSources[] = {
    {LayerItemKind::DiagComm, "DIAG-COMMS", "DIAG-SERVICE|SINGLE-ECU-JOB|DIAG-COMM-REF"},
    {LayerItemKind::DataObjectProp, "DIAG-DATA-DICTIONARY-SPEC/DATA-OBJECT-PROPS", "DATA-OBJECT-PROP"},
    {LayerItemKind::DtcDop, "DIAG-DATA-DICTIONARY-SPEC/DTC-DOPS", "DTC-DOP"},
    {LayerItemKind::Structure, "DIAG-DATA-DICTIONARY-SPEC/STRUCTURES", "STRUCTURE"},
    {LayerItemKind::StaticField, "DIAG-DATA-DICTIONARY-SPEC/STATIC-FIELDS", "STATIC-FIELD"},
    {LayerItemKind::DynamicLengthField, "DIAG-DATA-DICTIONARY-SPEC/DYNAMIC-LENGTH-FIELDS", "DYNAMIC-LENGTH-FIELD"},
    {LayerItemKind::DynamicEndmarkerField, "DIAG-DATA-DICTIONARY-SPEC/DYNAMIC-ENDMARKER-FIELDS",
     "DYNAMIC-ENDMARKER-FIELD"},
    {LayerItemKind::EndOfPduField, "DIAG-DATA-DICTIONARY-SPEC/END-OF-PDU-FIELDS", "END-OF-PDU-FIELD"},
    {LayerItemKind::Mux, "DIAG-DATA-DICTIONARY-SPEC/MUXS", "MUX"},
    {LayerItemKind::Mux, "DIAG-DATA-DICTIONARY-SPEC/MUXES", "MUX"},
    {LayerItemKind::EnvDataDesc, "DIAG-DATA-DICTIONARY-SPEC/ENV-DATA-DESCS", "ENV-DATA-DESC"},
    {LayerItemKind::EnvData, "DIAG-DATA-DICTIONARY-SPEC/ENV-DATAS", "ENV-DATA"},
    // ODX 2.0.1 keeps the env datas inside their env data desc.
    {LayerItemKind::EnvData, "DIAG-DATA-DICTIONARY-SPEC/ENV-DATA-DESCS/ENV-DATA-DESC/ENV-DATAS", "ENV-DATA"},
    {LayerItemKind::Table, "DIAG-DATA-DICTIONARY-SPEC/TABLES", "TABLE"},
    {LayerItemKind::Unit, "DIAG-DATA-DICTIONARY-SPEC/UNIT-SPEC/UNITS", "UNIT"},
    {LayerItemKind::UnitGroup, "DIAG-DATA-DICTIONARY-SPEC/UNIT-SPEC/UNIT-GROUPS", "UNIT-GROUP"},
    {LayerItemKind::PhysicalDimension, "DIAG-DATA-DICTIONARY-SPEC/UNIT-SPEC/PHYSICAL-DIMENSIONS",
     "PHYSICAL-DIMENSION"},
    {LayerItemKind::DiagVariable, "DIAG-VARIABLES", "DIAG-VARIABLE"},
    {LayerItemKind::GlobalNegResponse, "GLOBAL-NEG-RESPONSES", "GLOBAL-NEG-RESPONSE"},
    {LayerItemKind::FunctClass, "FUNCT-CLASSS", "FUNCT-CLASS"},
    {LayerItemKind::FunctClass, "FUNCT-CLASSES", "FUNCT-CLASS"},
    {LayerItemKind::StateChart, "STATE-CHARTS", "STATE-CHART"},
    {LayerItemKind::AdditionalAudience, "ADDITIONAL-AUDIENCES", "ADDITIONAL-AUDIENCE"},
    {LayerItemKind::ComparamRef, "COMPARAM-REFS", "COMPARAM-REF"},
};

// A layer's own items are kept kind after kind in the order of the sources.
constexpr bool SourcesInKindOrder()
{
    // Equal neighbours pass, since a kind may have several rows. A kind that went backwards would
    // get its items appended to the range of a later kind, because AddOwnItems sets each start
    // only once.
    for (std::size_t i = 1; i < sizeof(kItemSources) / sizeof(kItemSources[0]); ++i)
        if (kItemSources[i].kind < kItemSources[i - 1].kind)
            return false;
    return true;
}
static_assert(SourcesInKindOrder(), "item sources go in the order of their kinds");

// The NOT-INHERITED-* list (and its entry element) of each group, in ParentLink::Group order.
const char* const kNotInheritedLists[ParentLink::GroupCount][2] = {
    {"NOT-INHERITED-DIAG-COMMS", "NOT-INHERITED-DIAG-COMM"},
    {"NOT-INHERITED-DOPS", "NOT-INHERITED-DOP"},
    {"NOT-INHERITED-TABLES", "NOT-INHERITED-TABLE"},
    {"NOT-INHERITED-VARIABLES", "NOT-INHERITED-VARIABLE"},
    {"NOT-INHERITED-GLOBAL-NEG-RESPONSES", "NOT-INHERITED-GLOBAL-NEG-RESPONSE"},
};

// The NOT-INHERITED-* group that governs a kind, or kGroupNone.
int GroupOf(LayerItemKind kind)
{
    switch (kind) {
    case LayerItemKind::DiagComm:
        return ParentLink::DiagComms;
    case LayerItemKind::DataObjectProp:
    case LayerItemKind::DtcDop:
    case LayerItemKind::Structure:
    case LayerItemKind::StaticField:
    case LayerItemKind::DynamicLengthField:
    case LayerItemKind::DynamicEndmarkerField:
    case LayerItemKind::EndOfPduField:
    case LayerItemKind::Mux:
    case LayerItemKind::EnvDataDesc:
    case LayerItemKind::EnvData:
        return ParentLink::Dops;
    case LayerItemKind::Table:
        return ParentLink::Tables;
    case LayerItemKind::DiagVariable:
        return ParentLink::Variables;
    case LayerItemKind::GlobalNegResponse:
        return ParentLink::GlobalNegResponses;
    // Units, functional classes, state charts, audiences and communication parameters have no
    // exclusion list, so a parent's items of these kinds are passed on unfiltered.
    default:
        return kGroupNone;
    }
}

// The order is the lookup precedence: if a DATA-OBJECT-PROP and a STRUCTURE share a short name,
// FindDataObject returns the DATA-OBJECT-PROP.
const LayerItemKind kDataObjectKinds[] = {
    LayerItemKind::DataObjectProp, LayerItemKind::DtcDop, LayerItemKind::Structure,
    LayerItemKind::StaticField, LayerItemKind::DynamicLengthField, LayerItemKind::DynamicEndmarkerField,
    LayerItemKind::EndOfPduField, LayerItemKind::Mux, LayerItemKind::EnvDataDesc, LayerItemKind::EnvData,
};

// Compares whole segments between the bars, never prefixes: "DIAG-COMM" (9 characters) does not
// match the segment "DIAG-COMM-REF" (13), while "DIAG-SERVICE" matches the first segment of the
// DiagComm row.
bool NameInList(std::string_view name, const char* list)
{
    const std::size_t length = name.size();
    for (const char* start = list;;) {
        const char* end = std::strchr(start, '|');
        const std::size_t size = end ? static_cast<std::size_t>(end - start) : std::strlen(start);
        if (size == length && name.compare(0, length, std::string_view(start, size)) == 0)
            return true;
        if (!end)
            return false;
        start = end + 1;
    }
}

// The identity under which an item overrides an inherited one: its short name, and for a
// COMPARAM-REF also its protocol.
struct ItemKey {
    // Both views point into the strings of a LayerItem, so a key is valid only while that item
    // stays in place.
    std::string_view shortName;
    std::string_view protocol;
    bool operator==(const ItemKey& other) const
    {
        return shortName == other.shortName && protocol == other.protocol;
    }
};

struct ItemKeyHash {
    std::size_t operator()(const ItemKey& key) const
    {
        const std::hash<std::string_view> hash;
        // The factor keeps the two hashes from cancelling out when name and protocol are the same
        // text; equality still decides between keys that collide.
        return hash(key.shortName) ^ (hash(key.protocol) * 31);
    }
};

ItemKey KeyOf(LayerItemKind kind, const LayerItem& item)
{
    return ItemKey{item.shortName, kind == LayerItemKind::ComparamRef ? std::string_view(item.protocol)
                                                                        : std::string_view()};
}

// The short name a NOT-INHERITED-xxx entry names: the SHORT-NAME attribute of its SNREF child,
// of itself, or a SHORT-NAME child.
std::string NotInheritedName(const XmlNode* entry)
{
    // The first child with the attribute wins, and the entry's own attribute is read only when no
    // child has one. An empty result makes ResolveParents skip the entry.
    for (const XmlNode* child = entry->FirstChildElement(); child; child = child->NextSiblingElement())
        if (const char* name = child->Attribute("SHORT-NAME"))
            return name;
    if (const char* name = entry->Attribute("SHORT-NAME"))
        return name;
    return ShortNameOf(entry);
}

const LayerView& EmptyView()
{
    // One shared instance serves every layer whose inheritance is cut. Its starts are all 0, so
    // each kind yields an empty range.
    static const LayerView empty;
    return empty;
}

}  // namespace

const char* LayerTypeName(LayerType type) { return kLayerTypeNames[static_cast<int>(type)]; }

bool LayerTypeOf(std::string_view elementName, LayerType& type)
{
    // `type` is written only on a match; on false the caller's value is unchanged.
    for (int i = 0; i < 5; ++i)
        if (elementName == kLayerTypeNames[i]) {
            type = static_cast<LayerType>(i);
            return true;
        }
    return false;
}

LayerView::ItemRange LayerView::Items(LayerItemKind kind) const
{
    // The start of the next kind is the end of this one, and the array has one extra entry so that
    // this also holds for the last kind. With starts 0, 3, 3 the first kind has three items and
    // the second none.
    const std::size_t k = static_cast<std::size_t>(kind);
    return ItemRange(m_items.data() + m_starts[k], m_items.data() + m_starts[k + 1]);
}

const LayerItem* LayerView::Find(LayerItemKind kind, const std::string& shortName) const
{
    // NameOf reports an empty name for positions of other kinds, so an empty search text could
    // match an item that is not of this kind.
    if (shortName.empty())
        return nullptr;
    const std::size_t k = static_cast<std::size_t>(kind);
    const std::size_t found =
        m_byName.Find(shortName, [this, k](std::size_t i) { return NameOf(m_items, m_starts, k, i); });
    return found == NameIndex::npos ? nullptr : m_items[found];
}

const LayerItem* LayerView::FindDataObject(const std::string& shortName) const
{
    for (LayerItemKind kind : kDataObjectKinds)
        if (const LayerItem* item = Find(kind, shortName))
            return item;
    return nullptr;
}

bool ParentLink::Excludes(LayerItemKind kind, const std::string& shortName) const
{
    const int group = GroupOf(kind);
    if (group == kGroupNone)
        return false;
    const std::unordered_set<std::string>& names = notInherited[static_cast<std::size_t>(group)];
    return !names.empty() && names.count(shortName) != 0;
}

DiagLayer::DiagLayer(const OdxDatabase& database, LayerType type, std::size_t document, std::uint32_t ordinal,
                     std::string shortName)
    : m_database(database), m_type(type), m_ordinal(ordinal), m_document(document), m_shortName(std::move(shortName))
{
}

const XmlNode* DiagLayer::LoadElement() const
{
    // Release pairs with the acquire load in Element(), so a thread that sees the pointer also
    // sees the tree behind it. A null result is not remembered: the next Element() call asks the
    // database again.
    const XmlNode* element = m_database.LayerElement(m_document, m_ordinal);
    m_element.store(element, std::memory_order_release);
    return element;
}

void DiagLayer::ResolveParents() const
{
    // Runs once, through Parents(). A reference that resolves to nothing is skipped here without a
    // log line, while one that names a non-layer or this very layer is logged and dropped. Longer
    // cycles stay in the list and are cut in View().
    ForEachAt(Element(), "PARENT-REFS/PARENT-REF", [this](const XmlNode* reference) {
        const XmlNode* target = nullptr;
        const DiagLayer* parent = m_database.Ids().ResolveLayer(reference, &target);
        if (!parent && !target)
            return;
        if (!parent || parent == this) {
            LogDataDefect(reference, "layer " + m_shortName + ": PARENT-REF ID-REF=\"" + Attribute(reference, "ID-REF") +
                          "\" names " + (parent ? "the layer itself" : "a " + ElementName(target)) +
                          ", ignored");
            return;
        }
        ParentLink link;
        link.layer = parent;
        link.reference = reference;
        // The group number selects both the list names and the set, so kNotInheritedLists must
        // keep the enum's order. Repeated entries merge in the set.
        for (int group = 0; group < ParentLink::GroupCount; ++group) {
            auto& names = link.notInherited[static_cast<std::size_t>(group)];
            ForEachAt(reference, kNotInheritedLists[group][0], [&](const XmlNode* list) {
                ForEachAt(list, kNotInheritedLists[group][1], [&](const XmlNode* entry) {
                    std::string name = NotInheritedName(entry);
                    if (!name.empty())
                        names.insert(std::move(name));
                });
            });
        }
        m_parents.push_back(std::move(link));
    });
}

const LayerView& DiagLayer::View() const
{
    // The flag is set after `m_view`, so a reader that sees it true can use the view without
    // taking the mutex.
    if (m_viewReady.load(std::memory_order_acquire))
        return *m_view;
    // Recursive because BuildView calls View() on the parents while this thread already holds the
    // lock.
    std::lock_guard<std::recursive_mutex> lock(m_database.ViewMutex());
    // Another thread may have finished the view while this one waited for the mutex.
    if (m_view)
        return *m_view;
    // The flag changes only under the mutex, so finding it set means this same thread is already
    // building the layer. Example: A and B are each other's parent and A is asked first. B is
    // built while A is marked, gets the empty view for A and keeps only its own items; A then
    // takes in B's items.
    if (m_building) {
        LogDataDefect(Element(), "layer " + m_shortName + ": inherits from itself through its parents; the cycle is cut");
        return EmptyView();
    }
    // Ancestors first, without recursion, so that a long chain of parents cannot exhaust the
    // stack: a layer is built once every parent is built (or, in a cycle, being built).
    struct Pending {
        const DiagLayer* layer;
        std::size_t nextParent;
    };
    std::vector<Pending> pending{{this, 0}};
    m_building = true;
    try {
        while (!pending.empty()) {
            const DiagLayer* layer = pending.back().layer;
            // Layer and index are copied out and the counter advanced before any push, because
            // push_back may move the stack's entries.
            const std::size_t next = pending.back().nextParent++;
            if (next < layer->Parents().size()) {
                const DiagLayer* parent = layer->Parents()[next].layer;
                // Parents already built are passed over, so an ancestor reached by two paths is
                // built once. Those being built are passed over too, otherwise a cycle would push
                // entries forever.
                if (!parent->m_view && !parent->m_building) {
                    parent->m_building = true;
                    pending.push_back({parent, 0});
                }
                continue;
            }
            auto view = std::make_unique<LayerView>();
            // The building mark must stay set during this call, since it is what stops a parent's
            // path from leading back into this layer.
            layer->BuildView(*view);
            layer->m_building = false;
            layer->m_view = std::move(view);
            layer->m_viewReady.store(true, std::memory_order_release);
            pending.pop_back();
        }
    } catch (...) {
        // A mark left behind would make later calls mistake the layer for a cycle and return the
        // empty view. Views finished before the exception are kept, and the others can be tried
        // again.
        for (const Pending& entry : pending)
            entry.layer->m_building = false;
        throw;
    }
    return *m_view;
}

void DiagLayer::BuildView(LayerView& view) const
{
    LayerView::Starts own{};
    AddOwnItems(view, own);
    // An upper bound: overridden and excluded items are counted too, so the sequence does not have
    // to grow while it is filled.
    std::size_t count = view.m_own.size();
    for (const ParentLink& parent : Parents())
        count += parent.layer->View().m_items.size();
    std::vector<const LayerItem*>& items = view.m_items;
    LayerView::Starts& starts = view.m_starts;
    items.reserve(count);
    view.m_byName.Reserve(count);
    // Items are told apart by short name, which the name index of the view does as it fills; a
    // COMPARAM-REF by short name and protocol.
    std::unordered_map<ItemKey, std::size_t, ItemKeyHash> byKey;
    // Runs parallel to `items`: both are appended to and replaced at the same position.
    std::vector<int> priorities;  // of the parent each item came from; INT_MAX for own items
    priorities.reserve(count);
    for (std::size_t k = 0; k < kLayerItemKindCount; ++k) {
        const LayerItemKind kind = static_cast<LayerItemKind>(k);
        // Until the kind is done, its items run to the end of the sequence.
        starts[k] = static_cast<std::uint32_t>(items.size());
        // The open end lets NameOf accept items appended during this pass. Positions before
        // starts[k] read as empty names, so a UNIT and a TABLE of the same name do not collide in
        // the shared index.
        starts[k + 1] = UINT32_MAX;
        const auto nameAt = [&view, k](std::size_t i) { return LayerView::NameOf(view.m_items, view.m_starts, k, i); };
        // Several COMPARAM-REFs may share a short name under different protocols, and all of them
        // must survive the merge.
        const bool keyedByName = kind != LayerItemKind::ComparamRef;
        if (!keyedByName) {
            std::size_t kindCount = own[k + 1] - own[k];
            for (const ParentLink& parent : Parents())
                kindCount += parent.layer->View().Items(kind).size();
            byKey.reserve(kindCount);
        }

        // Places an item at the position of its key; an item of higher priority replaces the one there.
        const auto place = [&](const LayerItem* item, int priority) {
            // Both branches give the position already held by the key, or items.size() when the
            // key is new; the push below then makes that position real.
            const std::size_t at = keyedByName ? view.m_byName.Insert(item->shortName, items.size(), nameAt)
                                               : byKey.emplace(KeyOf(kind, *item), items.size()).first->second;
            if (at == items.size()) {
                items.push_back(item);
                // Strictly greater, so among equal priorities the first item stays. If an
                // ECU-SHARED-DATA parent (0) brings X and a PROTOCOL parent (1) brings X later,
                // the second takes over the same position; in the opposite order nothing changes.
                priorities.push_back(priority);
            } else if (priority > priorities[at]) {
                items[at] = item;
                priorities[at] = priority;
            }
        };
        for (const ParentLink& parent : Parents()) {
            // The type of the direct parent counts, not that of the layer holding the item:
            // something a BASE-VARIANT parent inherited from a protocol still competes with
            // priority 3.
            const int priority = static_cast<int>(parent.layer->Type());
            for (const LayerItem& item : parent.layer->View().Items(kind))
                if (!parent.Excludes(kind, item.shortName))
                    place(&item, priority);
        }
        // Own items come last with a priority no parent reaches, so they replace inherited ones
        // and pass no exclusion list. Between two own items with the same key the first stays.
        for (std::size_t i = own[k]; i < own[k + 1]; ++i)
            place(&view.m_own[i], INT_MAX);

        // These items were placed by name and protocol, so their short names enter the index only
        // now. Find() by name alone then gives the first one, whatever its protocol.
        if (!keyedByName)
            for (std::size_t i = starts[k]; i < items.size(); ++i)
                view.m_byName.Insert(items[i]->shortName, i, nameAt);
        // Closes the range before the next kind starts at the same position.
        starts[k + 1] = static_cast<std::uint32_t>(items.size());
    }
}

void DiagLayer::AddOwnItems(LayerView& view, LayerView::Starts& starts) const
{
    // Calls `visit` with every child element that the source names.
    const auto forEachCandidate = [this](const ItemSource& source, auto&& visit) {
        ForEachAt(Element(), source.container, [&](const XmlNode* container) {
            for (const XmlNode* child = container->FirstChildElement(); child; child = child->NextSiblingElement())
                if (NameInList(child->ValueStr(), source.items))
                    visit(child);
        });
    };
    // Room for every candidate first, so that the items never move once placed.
    std::size_t candidates = 0;
    // The same walk runs twice, first to count and then to fill. References that fail to resolve
    // and nameless items are counted as well, so the reserved room is always enough. Views of
    // child layers point into this store, so a reallocation would leave them dangling.
    for (const ItemSource& source : kItemSources)
        forEachCandidate(source, [&candidates](const XmlNode*) { ++candidates; });
    view.m_own.reserve(candidates);
    std::size_t kind = 0;
    for (const ItemSource& source : kItemSources) {
        // Sets the start of this kind and of any kinds skipped since the last row. With four
        // DiagComm items, the DataObjectProp row sets starts[1] to 4. For a second row of the same
        // kind the loop does nothing, which extends the current range.
        for (; kind <= static_cast<std::size_t>(source.kind); ++kind)
            starts[kind] = static_cast<std::uint32_t>(view.m_own.size());
        forEachCandidate(source, [&](const XmlNode* child) {
            LayerItem item;
            item.layer = this;
            if (child->ValueStr() == "DIAG-COMM-REF" || child->ValueStr() == "COMPARAM-REF") {
                item.reference = child;
                // The target supplies the element and the short name, so a reference overrides an
                // inherited item by the name of what it refers to. The item still belongs to this
                // layer, wherever the target is defined.
                item.element = m_database.Ids().Resolve(child);
                if (!item.element)
                    return;
                item.protocol = Attribute(Child(child, "PROTOCOL-SNREF"), "SHORT-NAME");
            } else {
                item.element = child;
            }
            item.shortName = ShortNameOf(item.element);
            // An empty name is what NameOf uses for "not of this kind", so a nameless item could
            // be neither found nor overridden.
            if (item.shortName.empty()) {
                LogDataDefect(child, "layer " + m_shortName + ": " + ElementName(child) + " without SHORT-NAME in " +
                              m_database.Ids().DocumentName(child) + " at line " + std::to_string(child->Row()) +
                              ", ignored");
                return;
            }
            view.m_own.push_back(std::move(item));
        });
    }
    // Fills the starts not yet set, up to and including the extra last entry that ends the final
    // kind.
    for (; kind <= kLayerItemKindCount; ++kind)
        starts[kind] = static_cast<std::uint32_t>(view.m_own.size());
}

const LayerItem* DiagLayer::ResolveSnref(LayerItemKind kind, const XmlNode* snref) const
{
    // A missing SNREF element counts as an optional reference left out and is not logged; one
    // whose name is empty or unknown is.
    if (!snref)
        return nullptr;
    const LayerItem* item = Find(kind, Attribute(snref, "SHORT-NAME"));
    if (!item)
        LogUnresolvedSnref(snref);
    return item;
}

const LayerItem* DiagLayer::ResolveDataObjectSnref(const XmlNode* snref) const
{
    if (!snref)
        return nullptr;
    // The name is tried in the data object kinds one after another, so the result may be of a
    // different kind than the caller expects; its element tells which.
    const LayerItem* item = View().FindDataObject(Attribute(snref, "SHORT-NAME"));
    if (!item)
        LogUnresolvedSnref(snref);
    return item;
}

void DiagLayer::LogUnresolvedSnref(const XmlNode* snref) const
{
    // Names both the viewed layer and the document holding the SNREF, since an inherited item can
    // carry a reference that fails only in this layer's scope.
    LogDataDefect(snref, "layer " + m_shortName + ": unresolved reference " + ElementName(snref) + " SHORT-NAME=\"" +
                  Attribute(snref, "SHORT-NAME") + "\" in " + m_database.Ids().DocumentName(snref) +
                  " at line " + std::to_string(snref->Row()));
}

}  // namespace engine
