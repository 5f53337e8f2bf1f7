/*
 * Builds the named lists of a layer's items and of the targets that one element references, and
 * the keys that identify the latter. Lists are kept in LayerLists per layer and in ReferenceLists
 * per layer and owner, both held by the project's element cache. ReferenceTargets resolves
 * references; InCharts then narrows them to charts of one semantic, while FunctionalClasses maps
 * them to the layer's own items. The key functions run the same selection as the matching list but
 * build no elements and log nothing.
 */
#include "engine/LayerCollections.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "engine/AudienceElement.h"
#include "engine/DataPrimitiveElement.h"
#include "engine/EcuStateElement.h"
#include "engine/EngineLog.h"
#include "engine/FaultMemoryElement.h"
#include "engine/FunctionalClassElement.h"
#include "engine/LoadedProject.h"
#include "engine/OdxDatabase.h"
#include "engine/OdxXml.h"
#include "engine/OnceFlag.h"
#include "engine/ProtocolParameterElement.h"
#include "engine/ProtocolStackElement.h"
#include "engine/TableElement.h"

namespace engine {

namespace {

const char* const kTransitionRefs = "STATE-TRANSITION-REFS/STATE-TRANSITION-REF";
const char* const kPreConditionRefs = "PRE-CONDITION-STATE-REFS/PRE-CONDITION-STATE-REF";

// The location-wide lists of one layer.
struct LayerLists {
    // The values index LayerLists::lists, so KindCount must stay last to give the array its size.
    enum Kind {
        AdditionalAudiences,
        DataPrimitives,
        EcuStateCharts,
        FaultMemories,
        FunctionalClasses,
        ProtocolStacks,
        Tables,
        KindCount
    };
    LazyList lists[KindCount];
};

// The lists of one DIAG-COMM or TABLE-ROW seen from one layer; those by semantic are kept once
// they exist (a semantic the element does not know keeps nothing). Its dangling state references
// are logged once.
struct ReferenceLists {
    // Does not depend on a semantic, so a single lazy list is enough.
    LazyList functionalClasses;
    OnceFlag checked;
    // Guards the two maps below; functionalClasses and checked are used without it.
    std::mutex mutex;
    std::map<std::string, NamedList*> transitions;
    std::map<std::string, NamedList*> preConditions;
};

// One LayerLists per layer serves all kinds: the second key is null and the kind only picks the
// array entry. Asking for one list therefore leaves the others unbuilt.
LazyList& ListOf(LoadedProject& project, const DiagLayer& layer, LayerLists::Kind kind)
{
    LayerLists* lists =
        project.ElementFor<LayerLists>(&layer, nullptr, [&] { return project.Store().New<LayerLists>(); });
    return lists->lists[kind];
}

ReferenceLists& ReferenceListsOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* owner)
{
    // With the owner as second key, an element viewed from two layers has two separate
    // ReferenceLists.
    return *project.ElementFor<ReferenceLists>(&layer, owner, [&] { return project.Store().New<ReferenceLists>(); });
}

// A named list of the elements `make` gives for the layer's items of that kind.
template <class Make>
OdxNamedList* ItemList(LoadedProject& project, const DiagLayer& layer, LayerLists::Kind listKind,
                       LayerItemKind itemKind, Make make)
{
    return ListOf(project, layer, listKind).Get([&] {
        NamedList* list = project.Store().Make<NamedList>();
        // An item for which `make` answers null is left out; DataPrimitiveListOf filters that way.
        for (const LayerItem& item : layer.View().Items(itemKind))
            if (OdxElement* element = make(item))
                list->AddKept(item.shortName, element);
        return list;
    });
}

// The targets (elements named `kind`) of the owner's references at `path` that lie in a chart of
// that semantic; dangling references are skipped silently.
std::vector<const XmlNode*> InCharts(const OdxDatabase& database, const XmlNode* owner, const char* path,
                                          const char* kind, const std::string& semantic)
{
    std::vector<const XmlNode*> targets;
    // Logging is off because this runs for every key and for each semantic not yet kept;
    // SemanticList reports the defects separately.
    for (const XmlNode* target : ReferenceTargets(database, owner, path, kind, false)) {
        // A target for which ChartOf finds no chart is dropped whatever the semantic; the others
        // must match it exactly.
        const XmlNode* chart = ChartOf(target);
        if (chart && ChildText(chart, "SEMANTIC") == semantic)
            targets.push_back(target);
    }
    return targets;
}

// The functional classes the owner's FUNCT-CLASS-REFS name, as the layer lists them.
std::vector<const XmlNode*> FunctionalClasses(const DiagLayer& layer, const OdxDatabase& database,
                                                   const XmlNode* owner, bool log)
{
    std::vector<const XmlNode*> classes;
    // A reference may lead to a class in whose place the layer lists another of the same short
    // name. VisibleItem swaps it, so that this list and the location's own list start from the
    // same node.
    for (const XmlNode* target :
         ReferenceTargets(database, owner, "FUNCT-CLASS-REFS/FUNCT-CLASS-REF", "FUNCT-CLASS", log))
        classes.push_back(VisibleItem(layer, LayerItemKind::FunctClass, target));
    return classes;
}

// The owner's list of the semantic that `kept` holds, made of the elements of the targets of its
// references at `path` on first request.
template <class Element>
OdxNamedList* SemanticList(LoadedProject& project, const DiagLayer& layer, const XmlNode* owner, const char* path,
                           const char* kind, const std::string& semantic,
                           std::map<std::string, NamedList*> ReferenceLists::*kept)
{
    // A null owner stops here, before it could get a cache entry of its own under (layer, null).
    if (!owner)
        return nullptr;
    ReferenceLists& lists = ReferenceListsOf(project, layer, owner);
    // The returned targets are dropped, as the calls are made only for their log entries. Both
    // paths are checked whichever list is asked for first, and before the mutex is taken.
    lists.checked.Call([&] {
        ReferenceTargets(project.Database(), owner, kTransitionRefs, "STATE-TRANSITION", true);
        ReferenceTargets(project.Database(), owner, kPreConditionRefs, "STATE", true);
    });
    // Held until the new list is in the map, so threads asking for the same semantic at once get
    // one list. The mutex is not recursive: Element::For must not ask for a semantic list of this
    // same layer and owner.
    std::lock_guard<std::mutex> lock(lists.mutex);
    std::map<std::string, NamedList*>& bySemantic = lists.*kept;
    const auto found = bySemantic.find(semantic);
    if (found != bySemantic.end())
        return found->second;
    const std::vector<const XmlNode*> targets = InCharts(project.Database(), owner, path, kind, semantic);
    // Since nothing is kept for an empty result, the references are searched again on the next
    // such request.
    if (targets.empty())
        return nullptr;
    NamedList* list = project.Store().Make<NamedList>();
    for (const XmlNode* target : targets)
        list->Add(ShortNameOf(target), Element::For(project, layer, target));
    bySemantic.emplace(semantic, list);
    return list;
}

// The identity of a member within a key.
std::string MemberIdentity(const OdxDatabase& database, const XmlNode* member)
{
    const std::string id = Attribute(member, "ID");
    // The bare ID is enough only if a look-up by it leads back to this very node; a node that
    // shares its ID with the one found takes the longer form below.
    if (!id.empty() && database.Ids().Find(id, std::string(), nullptr) == member)
        return id;
    // For example, ID ST.1 in a document named Base at row 120 gives ST.1@Base:120; without an ID
    // the short name takes its place.
    return (id.empty() ? ShortNameOf(member) : id) + '@' + database.Ids().DocumentName(member) + ':' +
           std::to_string(member->Row());
}

}  // namespace

// Matches by short name within the kind, not by node, so an item the layer lists under that name
// wins over the target.
const XmlNode* VisibleItem(const DiagLayer& layer, LayerItemKind kind, const XmlNode* target)
{
    const LayerItem* item = layer.Find(kind, ShortNameOf(target));
    return item ? item->element : target;
}

std::vector<const XmlNode*> ReferenceTargets(const OdxDatabase& database, const XmlNode* owner,
                                                  const char* path, const char* kind, bool log)
{
    const IdIndex& ids = database.Ids();
    std::vector<const XmlNode*> targets;
    ForEachAt(owner, path, [&](const XmlNode* reference) {
        // A missing target gets no message from the code below, so when `log` is set its report is
        // left to Resolve.
        const XmlNode* target =
            log ? ids.Resolve(reference)
                : ids.Find(Attribute(reference, "ID-REF"), Attribute(reference, "DOCREF"), reference->GetDocument());
        // Leaves only the lambda: this reference is skipped and the remaining ones are still
        // visited.
        if (!target)
            return;
        if (target->ValueStr() != kind) {
            if (log)
                LogDataDefect(reference, ElementName(reference) + " ID-REF=\"" + Attribute(reference, "ID-REF") + "\" in " +
                              ids.DocumentName(reference) + " at line " + std::to_string(reference->Row()) +
                              " names a " + ElementName(target) + ", not a " + kind + ", ignored");
            return;
        }
        // Repeats are not removed: a target referenced twice appears twice, in the order of the
        // references.
        targets.push_back(target);
    });
    return targets;
}

std::string ListKey(const OdxDatabase& database, const char* kind, const std::vector<const XmlNode*>& members)
{
    // Members S1 and S2 of kind ECU-STATES give "ECU-STATES:S1,S2", and no members give
    // "ECU-STATES:", so the key is never empty. The order counts: S2 before S1 is another key.
    std::string key = std::string(kind) + ':';
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i)
            key += ',';
        key += MemberIdentity(database, members[i]);
    }
    return key;
}

std::string BoundedKey(const std::string& key, std::size_t maxBytes)
{
    if (key.size() <= maxBytes)
        return key;
    // A 64-bit hash gives at most 16 hex digits, 17 bytes with the '#'. With a full tail and
    // maxBytes 20, a 30-byte key keeps its first 3 bytes. std::hash promises equal results only
    // within one run of the program, so a shortened key must not be stored for a later run.
    std::ostringstream hash;
    hash << '#' << std::hex << std::hash<std::string>()(key);
    const std::string tail = hash.str();
    // When the tail leaves no room for the key's start, the tail alone is cut to size; this also
    // keeps the subtraction below from wrapping.
    if (tail.size() >= maxBytes)
        return tail.substr(0, maxBytes);
    return key.substr(0, maxBytes - tail.size()) + tail;
}

OdxNamedList* AdditionalAudienceListOf(LoadedProject& project, const DiagLayer& layer)
{
    return ItemList(
        project, layer, LayerLists::AdditionalAudiences, LayerItemKind::AdditionalAudience,
        [&](const LayerItem& item) { return AdditionalAudienceElement::For(project, layer, item.element); });
}

OdxNamedList* DataPrimitiveListOf(LoadedProject& project, const DiagLayer& layer)
{
    // The lambda's return type is spelled out because nullptr and an element pointer would
    // otherwise deduce to different types.
    return ItemList(project, layer, LayerLists::DataPrimitives, LayerItemKind::DiagComm,
                    [&](const LayerItem& item) -> OdxElement* {
                        // The layer's DiagComm items may include some that are no data primitives;
                        // null makes ItemList pass over them.
                        if (!DataPrimitiveElement::IsDataPrimitive(item.element))
                            return nullptr;
                        return DataPrimitiveElement::For(project, layer, item.element);
                    });
}

OdxNamedList* EcuStateChartListOf(LoadedProject& project, const DiagLayer& layer)
{
    // Does not use ItemList, because each chart is added together with its semantic.
    return ListOf(project, layer, LayerLists::EcuStateCharts).Get([&] {
        NamedList* list = project.Store().Make<NamedList>();
        for (const LayerItem& item : layer.View().Items(LayerItemKind::StateChart)) {
            EcuStateChartElement* chart = EcuStateChartElement::For(project, layer, item.element);
            list->Add(item.shortName, chart, chart->Semantic());
        }
        return list;
    });
}

OdxNamedList* FaultMemoryListOf(LoadedProject& project, const DiagLayer& layer)
{
    // Each DtcDop item of the layer is presented as one fault memory.
    return ItemList(project, layer, LayerLists::FaultMemories, LayerItemKind::DtcDop,
                    [&](const LayerItem& item) { return FaultMemoryElement::For(project, layer, item.element); });
}

OdxNamedList* FunctionalClassListOf(LoadedProject& project, const DiagLayer& layer)
{
    // Lists every functional class item of the layer; the overload with an owner gives only those
    // the owner references.
    return ItemList(project, layer, LayerLists::FunctionalClasses, LayerItemKind::FunctClass,
                    [&](const LayerItem& item) { return FunctionalClassElement::For(project, layer, item.element); });
}

OdxNamedList* ProtocolStackListOf(LoadedProject& project, const DiagLayer& layer)
{
    return ListOf(project, layer, LayerLists::ProtocolStacks).Get([&] {
        NamedList* list = project.Store().Make<NamedList>();
        // The stacks do not come from the layer's item view but from ProtocolStacksOf, so their
        // names are read from the nodes.
        for (const XmlNode* stack : ProtocolStacksOf(project.Database(), layer))
            list->Add(ShortNameOf(stack), ProtocolStackElement::For(project, layer, stack));
        return list;
    });
}

OdxNamedList* TableListOf(LoadedProject& project, const DiagLayer& layer)
{
    // Goes through TableOf, so a table from this list and one reached by a reference are obtained
    // in the same way.
    return ItemList(project, layer, LayerLists::Tables, LayerItemKind::Table,
                    [&](const LayerItem& item) { return TableOf(project, layer, item.element); });
}

OdxNamedList* FunctionalClassListOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* owner)
{
    if (!owner)
        return nullptr;
    return ReferenceListsOf(project, layer, owner).functionalClasses.Get([&] {
        NamedList* list = project.Store().Make<NamedList>();
        // Logging is on here because the list is built on first request, whereas the key function
        // reads the references on every call.
        for (const XmlNode* functionalClass : FunctionalClasses(layer, project.Database(), owner, true))
            list->Add(ShortNameOf(functionalClass), FunctionalClassElement::For(project, layer, functionalClass));
        return list;
    });
}

std::string FunctionalClassListKeyOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* owner)
{
    // Takes the same classes in the same order as the list: FC.A and FC.B give
    // "FUNCT-CLASSES:FC.A,FC.B".
    return ListKey(project.Database(), "FUNCT-CLASSES", FunctionalClasses(layer, project.Database(), owner, false));
}

OdxNamedList* EcuStateTransitionListOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* owner,
                                       const std::string& semantic)
{
    // The member pointer selects the map, which keeps transitions apart from pre-condition states
    // of the same semantic.
    return SemanticList<EcuStateTransitionElement>(project, layer, owner, kTransitionRefs, "STATE-TRANSITION", semantic,
                                                   &ReferenceLists::transitions);
}

std::string EcuStateTransitionListKeyOf(LoadedProject& project, const DiagLayer&, const XmlNode* owner,
                                        const std::string& semantic)
{
    // The layer plays no part in the selection, so two layers give equal keys for one owner and
    // semantic although each has its own list.
    return ListKey(project.Database(), "ECU-STATE-TRANSITIONS",
                   InCharts(project.Database(), owner, kTransitionRefs, "STATE-TRANSITION", semantic));
}

OdxNamedList* PreConditionStateListOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* owner,
                                      const std::string& semantic)
{
    // The references name states here, so the semantic compared is that of the chart ChartOf finds
    // for the state.
    return SemanticList<EcuStateElement>(project, layer, owner, kPreConditionRefs, "STATE", semantic,
                                         &ReferenceLists::preConditions);
}

std::string PreConditionStateListKeyOf(LoadedProject& project, const DiagLayer&, const XmlNode* owner,
                                       const std::string& semantic)
{
    // The prefix keeps these keys distinct from the transition keys even when neither has members.
    return ListKey(project.Database(), "ECU-STATES",
                   InCharts(project.Database(), owner, kPreConditionRefs, "STATE", semantic));
}

OdxTableElement* TableOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* table)
{
    // A reference that led nowhere can be passed on as null, so callers need no test of their own.
    return table ? TableElement::For(project, layer, table) : nullptr;
}

OdxNamedList* ProtocolParameterListOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* protStack)
{
    // Only forwards: LayerLists and ReferenceLists have no place for this list.
    return ProtocolParameterElement::ListFor(project, layer, protStack);
}

}  // namespace engine
