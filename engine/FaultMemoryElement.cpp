#include "engine/FaultMemoryElement.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <unordered_set>
#include <utility>

#include "engine/DiagLayer.h"
#include "engine/EngineLog.h"
#include "engine/LayerCollections.h"
#include "engine/LoadedProject.h"
#include "engine/OdxXml.h"

namespace engine {

namespace {

// An unsigned decimal number of at most 32 bits, or false.
bool ParseUnsigned32(const std::string& text, std::uint32_t& value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    const unsigned long long parsed = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed > 0xFFFFFFFFull)
        return false;
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

// The texts of the SHORT-NAME attributes of the elements at `path`.
std::vector<std::string> SnrefNames(const XmlNode* parent, const char* path)
{
    std::vector<std::string> names;
    for (const XmlNode* snref : ElementsAt(parent, path))
        names.push_back(Attribute(snref, "SHORT-NAME"));
    return names;
}

ElementTexts TroubleCodeTexts(const XmlNode* dtc)
{
    ElementTexts texts = TextsOf(dtc);
    // A DTC tells what it means in TEXT; DESC is rare.
    if (texts.description.empty())
        texts.description = ChildText(dtc, "TEXT");
    return texts;
}

}  // namespace

DiagTroubleCodeElement::DiagTroubleCodeElement(const XmlNode* dtc)
    : NamedElement<OdxDiagTroubleCodeElement>(TroubleCodeTexts(dtc))
{
    m_hasCode = ParseUnsigned32(ChildText(dtc, "TROUBLE-CODE"), m_code);
    if (!m_hasCode)
        m_code = 0;
    std::uint32_t level = 0;
    if (ParseUnsigned32(ChildText(dtc, "LEVEL"), level))
        m_level = static_cast<std::int32_t>(std::min<std::uint32_t>(level, 0x7FFFFFFF));
    const std::string temporary = Attribute(dtc, "IS-TEMPORARY");
    m_temporary = temporary == "true" || temporary == "1";
}

DiagTroubleCodeElement* DiagTroubleCodeElement::For(LoadedProject& project, const DiagLayer& layer,
                                                    const XmlNode* dtc)
{
    return project.ElementFor<DiagTroubleCodeElement>(
        &layer, dtc, [&] { return project.Store().New<DiagTroubleCodeElement>(dtc); });
}

bool DiagTroubleCodeElement::TroubleCode(std::uint32_t& code) const
{
    code = m_code;
    return m_hasCode;
}

FaultMemoryElement::FaultMemoryElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* dtcDop)
    : NamedElement<OdxFaultMemoryElement>(TextsOf(dtcDop)), m_project(project), m_layer(layer), m_dtcDop(dtcDop)
{
}

FaultMemoryElement* FaultMemoryElement::For(LoadedProject& project, const DiagLayer& layer, const XmlNode* dtcDop)
{
    return project.ElementFor<FaultMemoryElement>(
        &layer, dtcDop, [&] { return project.Store().New<FaultMemoryElement>(project, layer, dtcDop); });
}

// The state of one walk over a DTC-DOP and the DTC-DOPs it links, depth first without
// recursion, so that a long chain of links cannot exhaust the stack.
struct FaultMemoryElement::Expansion {
    // The links of a DTC-DOP being expanded, each target with the exclusions it inherits.
    struct Links {
        std::vector<std::pair<const XmlNode*, std::set<std::string>>> targets;
        std::size_t next = 0;
    };
    std::vector<const XmlNode*> path;  // the DTC-DOPs being expanded, to cut cycles
    std::vector<Links> pending;             // their links, aligned with path
    std::unordered_set<std::string> names;  // the short names listed so far
    // The exclusions each DTC-DOP was expanded with: expanding it again with as many or more
    // exclusions lists nothing new, so a DTC-DOP that several links reach is expanded once.
    std::map<const XmlNode*, std::vector<std::set<std::string>>> expanded;
};

const std::vector<FaultMemoryElement::Code>& FaultMemoryElement::Codes()
{
    m_codesOnce.Call([this] {
        AddCodes();
        for (const Code& code : m_codes) {
            std::uint32_t number;
            if (!code.element->TroubleCode(number))
                LogDataDefect(m_dtcDop, "layer " + m_layer.ShortName() + ": DTC " + code.shortName + " of DTC-DOP " +
                              ShortName() + " has no TROUBLE-CODE of 32 bits");
        }
    });
    return m_codes;
}

void FaultMemoryElement::AddCodes()
{
    Expansion expansion;
    Expand(m_dtcDop, std::set<std::string>(), expansion);
    while (!expansion.pending.empty()) {
        Expansion::Links& links = expansion.pending.back();
        if (links.next == links.targets.size()) {
            expansion.pending.pop_back();
            expansion.path.pop_back();
            continue;
        }
        const auto target = std::move(links.targets[links.next++]);
        Expand(target.first, target.second, expansion);
    }
}

// Lists the DTC-DOP's own codes and queues its links, unless it is already being expanded (a
// cycle) or was expanded with no more exclusions.
void FaultMemoryElement::Expand(const XmlNode* dtcDop, const std::set<std::string>& excluded,
                                Expansion& expansion)
{
    if (std::find(expansion.path.begin(), expansion.path.end(), dtcDop) != expansion.path.end()) {
        LogDataDefect(dtcDop, "layer " + m_layer.ShortName() + ": DTC-DOP " + ShortNameOf(dtcDop) +
                      " links to itself through its LINKED-DTC-DOPS; the cycle is cut");
        return;
    }
    std::vector<std::set<std::string>>& before = expansion.expanded[dtcDop];
    for (const std::set<std::string>& earlier : before)
        if (std::includes(excluded.begin(), excluded.end(), earlier.begin(), earlier.end()))
            return;
    before.push_back(excluded);
    const OdxDatabase& database = m_project.Database();
    const auto add = [&](const XmlNode* dtc) {
        const std::string name = ShortNameOf(dtc);
        if (name.empty() || excluded.count(name) || !expansion.names.insert(name).second)
            return;
        m_codes.push_back(Code{name, DiagTroubleCodeElement::For(m_project, m_layer, dtc)});
    };
    for (const XmlNode* dtcs : ElementsAt(dtcDop, "DTCS"))
        for (const XmlNode* entry = dtcs->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
            if (entry->ValueStr() == "DTC") {
                add(entry);
            } else if (entry->ValueStr() == "DTC-REF") {
                const XmlNode* target = database.Ids().Resolve(entry);
                if (target && target->ValueStr() == "DTC")
                    add(target);
                else if (target)
                    LogDataDefect(entry, "layer " + m_layer.ShortName() + ": DTC-REF ID-REF=\"" + Attribute(entry, "ID-REF") +
                                  "\" names a " + ElementName(target) + ", ignored");
            }
        }
    Expansion::Links links;
    for (const XmlNode* linked : ElementsAt(dtcDop, "LINKED-DTC-DOPS/LINKED-DTC-DOP")) {
        std::set<std::string> linkedExcluded = excluded;
        for (const std::string& name : SnrefNames(linked, "NOT-INHERITED-DTC-SNREFS/NOT-INHERITED-DTC-SNREF"))
            linkedExcluded.insert(name);
        for (const XmlNode* target : ReferenceTargets(database, linked, "DTC-DOP-REF", "DTC-DOP"))
            links.targets.emplace_back(target, linkedExcluded);
    }
    expansion.path.push_back(dtcDop);
    expansion.pending.push_back(std::move(links));
}

OdxDiagTroubleCodeElement* FaultMemoryElement::GetDiagTroubleCodeByNumber(std::uint32_t number)
{
    for (const Code& code : Codes()) {
        std::uint32_t value;
        if (code.element->TroubleCode(value) && value == number)
            return code.element;
    }
    return nullptr;
}

OdxNamedList* FaultMemoryElement::GetDiagTroubleCodeList(std::uint32_t from, std::uint32_t to)
{
    const std::vector<Code>& codes = Codes();
    std::lock_guard<std::mutex> lock(m_rangesMutex);
    const auto found = m_ranges.find(std::make_pair(from, to));
    if (found != m_ranges.end())
        return found->second;
    NamedList* list = nullptr;
    for (const Code& code : codes) {
        std::uint32_t value;
        if (!code.element->TroubleCode(value) || value < from || value > to)
            continue;
        if (!list)
            list = m_project.Store().Make<NamedList>();
        list->Add(code.shortName, code.element);
    }
    // An empty range keeps nothing: only ranges that hold codes are remembered.
    if (list)
        m_ranges.emplace(std::make_pair(from, to), list);
    return list;
}

}  // namespace engine
