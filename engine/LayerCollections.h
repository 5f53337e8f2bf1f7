// The collections a location hands out besides its primitives and unit groups (additional
// audiences, data primitives, functional classes, ECU state charts, fault memories, protocol
// stacks, tables) and the lists of one DIAG-COMM or TABLE-ROW seen from a layer. Every list and
// element is built on first request and kept by the project: the same pointer for the same
// (layer, item) on every call, null for an empty list.
#ifndef MCD_ENGINE_LAYERCOLLECTIONS_H
#define MCD_ENGINE_LAYERCOLLECTIONS_H

#include <cstddef>
#include <string>
#include <vector>

#include "engine/DiagLayer.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class LoadedProject;
class OdxDatabase;

// The lists of one location.
OdxNamedList* AdditionalAudienceListOf(LoadedProject& project, const DiagLayer& layer);
OdxNamedList* DataPrimitiveListOf(LoadedProject& project, const DiagLayer& layer);
OdxNamedList* EcuStateChartListOf(LoadedProject& project, const DiagLayer& layer);
OdxNamedList* FaultMemoryListOf(LoadedProject& project, const DiagLayer& layer);
OdxNamedList* FunctionalClassListOf(LoadedProject& project, const DiagLayer& layer);
OdxNamedList* ProtocolStackListOf(LoadedProject& project, const DiagLayer& layer);
OdxNamedList* TableListOf(LoadedProject& project, const DiagLayer& layer);

// The lists of one DIAG-COMM (DIAG-SERVICE or SINGLE-ECU-JOB) or TABLE-ROW element seen from the
// layer: its functional classes, and its state transitions and pre-condition states that lie in
// charts of that semantic. Null when empty; the keys identify the content and are never empty.
OdxNamedList* FunctionalClassListOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* owner);
std::string FunctionalClassListKeyOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* owner);
OdxNamedList* EcuStateTransitionListOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* owner,
                                       const std::string& semantic);
std::string EcuStateTransitionListKeyOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* owner,
                                        const std::string& semantic);
OdxNamedList* PreConditionStateListOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* owner,
                                      const std::string& semantic);
std::string PreConditionStateListKeyOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* owner,
                                       const std::string& semantic);

// The table element of a TABLE element seen from the layer (a TABLE-KEY's TABLE-REF or
// TABLE-SNREF target); null for null.
OdxTableElement* TableOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* table);

// The COMPARAMs and COMPLEX-COMPARAMs of the PROT-STACK's COMPARAM-SUBSETs as parameter
// elements, with the values the layer's COMPARAM-REFs give; null when there are none.
OdxNamedList* ProtocolParameterListOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* protStack);

// Shared by the element families behind these collections.

// The item of that kind the layer lists under the target's short name (the one its location
// hands out), else the target itself.
const XmlNode* VisibleItem(const DiagLayer& layer, LayerItemKind kind, const XmlNode* target);

// The targets of the ID references at `path` below `owner` that resolve to an element named
// `kind`; dangling references and targets of another kind are skipped, and logged when `log` is set.
std::vector<const XmlNode*> ReferenceTargets(const OdxDatabase& database, const XmlNode* owner,
                                                  const char* path, const char* kind, bool log = true);

// The layer's DIAG-COMMs that `accept` takes and whose references at `path` (to elements named
// `kind`) name a target that `matches` takes, in the layer's order.
template <class Accept, class Matches>
std::vector<const XmlNode*> DiagCommsReferring(const OdxDatabase& database, const DiagLayer& layer,
                                                    const char* path, const char* kind, Accept accept, Matches matches)
{
    std::vector<const XmlNode*> diagComms;
    for (const LayerItem& item : layer.View().Items(LayerItemKind::DiagComm)) {
        if (!accept(item.element))
            continue;
        for (const XmlNode* target : ReferenceTargets(database, item.element, path, kind, false))
            if (matches(target)) {
                diagComms.push_back(item.element);
                break;
            }
    }
    return diagComms;
}

// `kind`, ':' and the identities of the members (their IDs, with the file and line where an ID
// is missing or not unique), ','-separated: equal keys name equal member lists.
std::string ListKey(const OdxDatabase& database, const char* kind, const std::vector<const XmlNode*>& members);

// The key cut to at most `maxBytes` bytes; a longer key keeps its start and ends in a hash of the
// whole, so that distinct keys stay distinct.
std::string BoundedKey(const std::string& key, std::size_t maxBytes);

}  // namespace engine

#endif
