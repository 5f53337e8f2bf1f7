// A diagnostic layer (protocol, functional group, base variant, ECU variant, ECU shared data)
// and its resolved view: its own items plus those it inherits through PARENT-REFS, by short
// name, computed once when first asked. The database owns the layers; a view lives as long as
// its layer, and its items point into the database's documents.
#ifndef MCD_ENGINE_DIAGLAYER_H
#define MCD_ENGINE_DIAGLAYER_H

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/NameIndex.h"
#include "engine/OnceFlag.h"
#include "engine/XmlNode.h"

namespace engine {

class DiagLayer;
class OdxDatabase;

// In the order of inheritance priority: a parent of a later type wins a short-name conflict
// with a parent of an earlier type.
enum class LayerType { EcuSharedData, Protocol, FunctionalGroup, BaseVariant, EcuVariant };

// The element name of the type ("BASE-VARIANT").
const char* LayerTypeName(LayerType type);

// The type that an element name names; false for other elements.
bool LayerTypeOf(std::string_view elementName, LayerType& type);

// The kinds of items a layer view resolves by short name.
enum class LayerItemKind {
    DiagComm,               // DIAG-SERVICE, SINGLE-ECU-JOB, DIAG-COMM-REF
    DataObjectProp,
    DtcDop,
    Structure,
    StaticField,
    DynamicLengthField,
    DynamicEndmarkerField,
    EndOfPduField,
    Mux,
    EnvDataDesc,
    EnvData,
    Table,
    Unit,
    UnitGroup,
    PhysicalDimension,
    DiagVariable,
    GlobalNegResponse,
    FunctClass,
    StateChart,
    AdditionalAudience,
    ComparamRef,            // keyed by the communication parameter's short name and protocol
};
constexpr std::size_t kLayerItemKindCount = static_cast<std::size_t>(LayerItemKind::ComparamRef) + 1;

struct LayerItem {
    std::string shortName;
    // The item's element; for a DIAG-COMM-REF or COMPARAM-REF the element it refers to.
    const XmlNode* element = nullptr;
    // The DIAG-COMM-REF or COMPARAM-REF that brought the item, else null.
    const XmlNode* reference = nullptr;
    // The layer whose data holds the item (for a reference: the reference).
    const DiagLayer* layer = nullptr;
    // A COMPARAM-REF's PROTOCOL-SNREF, else empty.
    std::string protocol;
};

// The items of one layer with inheritance applied. Read-only once built. An inherited item is
// the item of the layer that holds it, shared by every view that sees it, never a copy. The items
// of every kind sit in one sequence, kind after kind, under one name index.
class LayerView {
public:
    // The items of one kind, read as `const LayerItem&`.
    class ItemRange {
    public:
        class Iterator {
        public:
            explicit Iterator(const LayerItem* const* at) : m_at(at) {}
            const LayerItem& operator*() const { return **m_at; }
            const LayerItem* operator->() const { return *m_at; }
            Iterator& operator++()
            {
                ++m_at;
                return *this;
            }
            bool operator==(const Iterator& other) const { return m_at == other.m_at; }
            bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

        private:
            const LayerItem* const* m_at;
        };

        ItemRange(const LayerItem* const* begin, const LayerItem* const* end) : m_begin(begin), m_end(end) {}
        Iterator begin() const { return Iterator(m_begin); }
        Iterator end() const { return Iterator(m_end); }
        std::size_t size() const { return static_cast<std::size_t>(m_end - m_begin); }
        bool empty() const { return m_begin == m_end; }

    private:
        const LayerItem* const* m_begin;
        const LayerItem* const* m_end;
    };

    LayerView() = default;
    LayerView(const LayerView&) = delete;
    LayerView& operator=(const LayerView&) = delete;

    // The items of that kind: inherited ones in the order they were first met, each replaced in
    // place by an override, then the layer's own new ones in document order.
    ItemRange Items(LayerItemKind kind) const;

    // The first item of that kind and short name, or null.
    const LayerItem* Find(LayerItemKind kind, const std::string& shortName) const;

    // A DOP-BASE by short name: a data object prop, DTC DOP, structure, field, mux, env data
    // desc or env data; null when there is none.
    const LayerItem* FindDataObject(const std::string& shortName) const;

private:
    friend class DiagLayer;
    typedef std::array<std::uint32_t, kLayerItemKindCount + 1> Starts;

    // The name at a position of `m_items` when it holds an item of the kind at `starts`, else an
    // empty name, which no item has: one index serves every kind.
    static std::string_view NameOf(const std::vector<const LayerItem*>& items, const Starts& starts,
                                   std::size_t kind, std::size_t position)
    {
        if (position < starts[kind] || position >= starts[kind + 1])
            return std::string_view();
        return items[position]->shortName;
    }

    std::vector<const LayerItem*> m_items;
    Starts m_starts{};  // where each kind's items begin in `m_items`; the last is their end
    NameIndex m_byName;  // positions in `m_items`, the first of each kind and short name
    std::vector<LayerItem> m_own;  // the layer's own items, by kind; never grows once filled
};

// One PARENT-REF: the parent and the short names its NOT-INHERITED-* lists keep out.
struct ParentLink {
    enum Group { DiagComms, Dops, Tables, Variables, GlobalNegResponses, GroupCount };

    const DiagLayer* layer = nullptr;
    const XmlNode* reference = nullptr;
    std::array<std::unordered_set<std::string>, GroupCount> notInherited;

    // Whether an item of that kind and short name is kept out of the child.
    bool Excludes(LayerItemKind kind, const std::string& shortName) const;
};

class DiagLayer {
public:
    // The layer `ordinal` of a document's outline.
    DiagLayer(const OdxDatabase& database, LayerType type, std::size_t document, std::uint32_t ordinal,
              std::string shortName);
    DiagLayer(const DiagLayer&) = delete;
    DiagLayer& operator=(const DiagLayer&) = delete;

    LayerType Type() const { return m_type; }
    const std::string& ShortName() const { return m_shortName; }
    // The layer's element, with its content; builds them on the first call.
    const XmlNode* Element() const
    {
        if (const XmlNode* element = m_element.load(std::memory_order_acquire))
            return element;
        return LoadElement();
    }

    // The parents that resolved, in PARENT-REFS order; resolved on the first call.
    const std::vector<ParentLink>& Parents() const
    {
        m_parentsOnce.Call([this] { ResolveParents(); });
        return m_parents;
    }

    // The resolved view, built on the first call (thread-safe).
    const LayerView& View() const;

    const LayerItem* Find(LayerItemKind kind, const std::string& shortName) const
    {
        return View().Find(kind, shortName);
    }

    // Resolves an SNREF element by its SHORT-NAME attribute in this layer's view (the viewed
    // layer's scope, whichever layer holds the SNREF); null and a log line when absent.
    const LayerItem* ResolveSnref(LayerItemKind kind, const XmlNode* snref) const;

    // The same for a DOP-SNREF: any DOP-BASE kind (LayerView::FindDataObject).
    const LayerItem* ResolveDataObjectSnref(const XmlNode* snref) const;

private:
    const XmlNode* LoadElement() const;
    void ResolveParents() const;
    void BuildView(LayerView& view) const;
    // The layer's own items into the view's store, kind after kind; `starts` says where each
    // kind begins there.
    void AddOwnItems(LayerView& view, LayerView::Starts& starts) const;
    void LogUnresolvedSnref(const XmlNode* snref) const;

    const OdxDatabase& m_database;
    LayerType m_type;
    std::uint32_t m_ordinal;
    std::size_t m_document;
    mutable std::atomic<const XmlNode*> m_element{nullptr};
    std::string m_shortName;
    mutable OnceFlag m_parentsOnce;
    mutable std::vector<ParentLink> m_parents;

    mutable std::unique_ptr<LayerView> m_view;
    mutable std::atomic<bool> m_viewReady{false};
    mutable bool m_building = false;
};

}  // namespace engine

#endif
