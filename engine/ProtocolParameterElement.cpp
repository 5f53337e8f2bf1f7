/*
 * Builds the communication parameters of a protocol stack as one diagnostic layer sees them, each
 * with the value that applies there. A request for a stack's list first finds which of the layer's
 * protocols run on that stack, then walks the parameter subsets the stack refers to and makes one
 * element per parameter. The layer's own references are searched for a value, and the parameter's
 * default is used when none applies. Complex parameters build their parts recursively, pairing
 * them with values by position. The getters then answer from the text fixed at construction and
 * from a delegate that stands for the data object.
 */
#include "engine/ProtocolParameterElement.h"

#include <algorithm>
#include <memory>

#include "engine/DataObject.h"
#include "engine/DiagLayer.h"
#include "engine/LayerCollections.h"
#include "engine/LoadedProject.h"
#include "engine/OdxDatabase.h"
#include "engine/OdxXml.h"
#include "engine/ParameterElement.h"

namespace engine {

namespace {

// The list of one (layer, PROT-STACK).
struct ProtocolParameterList {
    LazyList list;
};

// The layer and its PROTOCOL ancestors, nearest first.
std::vector<const DiagLayer*> ProtocolLayers(const DiagLayer& layer)
{
    // The vector is both the queue and the record of what was seen: parents are appended while the
    // index moves on, which gives breadth-first order. The loop indexes because push_back may
    // invalidate iterators. The find keeps a layer reached along two paths from being listed
    // twice, and ends the walk even if parent links form a circle.
    std::vector<const DiagLayer*> visited{&layer};
    for (std::size_t i = 0; i < visited.size(); ++i)
        for (const ParentLink& parent : visited[i]->Parents())
            if (std::find(visited.begin(), visited.end(), parent.layer) == visited.end())
                visited.push_back(parent.layer);
    // Filtering comes after the walk, so a protocol that is reached only through a layer of
    // another type is still found.
    std::vector<const DiagLayer*> protocols;
    for (const DiagLayer* candidate : visited)
        if (candidate->Type() == LayerType::Protocol)
            protocols.push_back(candidate);
    return protocols;
}

// The COMPARAM-SPEC the protocol refers to, or null.
const XmlNode* SpecOf(const OdxDatabase& database, const DiagLayer& protocol)
{
    const XmlNode* reference = Child(protocol.Element(), "COMPARAM-SPEC-REF");
    return reference ? database.Ids().Resolve(reference) : nullptr;
}

// The short names of the layer's protocols that run on the stack: those whose PROT-STACK-SNREF
// names it, or without one, whose COMPARAM-SPEC holds it.
std::vector<std::string> ProtocolsOn(const OdxDatabase& database, const DiagLayer& layer, const XmlNode* protStack)
{
    const std::string stackName = ShortNameOf(protStack);
    std::vector<std::string> names;
    for (const DiagLayer* protocol : ProtocolLayers(layer)) {
        // A PROT-STACK-SNREF decides alone: when it names another stack, the COMPARAM-SPEC is not
        // consulted.
        const XmlNode* snref = Child(protocol->Element(), "PROT-STACK-SNREF");
        bool runs = false;
        if (snref) {
            runs = Attribute(snref, "SHORT-NAME") == stackName;
        } else {
            const std::vector<const XmlNode*> stacks =
                ElementsAt(SpecOf(database, *protocol), "PROT-STACKS/PROT-STACK");
            // Stacks are compared by node, not by name, so protStack must be a node of this
            // database's own documents.
            runs = std::find(stacks.begin(), stacks.end(), protStack) != stacks.end();
        }
        if (runs)
            names.push_back(protocol->ShortName());
    }
    return names;
}

// The value that the layer's COMPARAM-REFs give the communication parameter on the stack: the
// SIMPLE-VALUE (VALUE in ODX 2.0.1) or COMPLEX-VALUE of the reference that applies, one naming one
// of the stack's protocols before one naming none; null when none applies.
const XmlNode* ReferencedValue(const DiagLayer& layer, const XmlNode* comparam, const std::string& stackName,
                                    const std::vector<std::string>& protocols)
{
    const XmlNode* best = nullptr;
    bool bestNamesProtocol = false;
    for (const LayerItem& item : layer.View().Items(LayerItemKind::ComparamRef)) {
        if (item.element != comparam)
            continue;
        const XmlNode* stackSnref = Child(item.reference, "PROT-STACK-SNREF");
        // A reference without a PROT-STACK-SNREF applies to every stack.
        if (stackSnref && Attribute(stackSnref, "SHORT-NAME") != stackName)
            continue;
        const bool namesProtocol = !item.protocol.empty();
        if (namesProtocol && std::find(protocols.begin(), protocols.end(), item.protocol) == protocols.end())
            continue;
        // A reference naming a protocol replaces one naming none; between equals the first stays.
        // With references A (no protocol), B and C (both naming a matching protocol), A is taken,
        // B replaces it and C is passed over.
        if (best && (bestNamesProtocol || !namesProtocol))
            continue;
        // A reference holding none of these elements leaves the best so far unchanged, so it
        // cannot hide a usable one.
        for (const char* name : {"SIMPLE-VALUE", "COMPLEX-VALUE", "VALUE"})
            if (const XmlNode* value = Child(item.reference, name)) {
                best = value;
                bestNamesProtocol = namesProtocol;
                break;
            }
    }
    return best;
}

bool IsCommunicationParameter(const XmlNode* element)
{
    const std::string name = ElementName(element);
    return name == "COMPARAM" || name == "COMPLEX-COMPARAM";
}

}  // namespace

std::vector<const XmlNode*> ProtocolStacksOf(const OdxDatabase& database, const DiagLayer& layer)
{
    std::vector<const XmlNode*> stacks;
    // Protocols sharing a COMPARAM-SPEC yield the same nodes; each stack is kept once, at the
    // place of its nearest protocol.
    for (const DiagLayer* protocol : ProtocolLayers(layer))
        for (const XmlNode* stack : ElementsAt(SpecOf(database, *protocol), "PROT-STACKS/PROT-STACK"))
            if (std::find(stacks.begin(), stacks.end(), stack) == stacks.end())
                stacks.push_back(stack);
    return stacks;
}

ProtocolParameterElement::ProtocolParameterElement(LoadedProject& project, const DiagLayer& layer,
                                                   const XmlNode* comparam, const XmlNode* value)
    : DelegatingParameter<OdxParameterElement>(TextsOf(comparam)),
      m_complex(ElementName(comparam) == "COMPLEX-COMPARAM")
{
    if (!m_complex) {
        const XmlNode* reference = Child(comparam, "DATA-OBJECT-PROP-REF");
        // The delegate is set only when the reference is there and the data object resolves from
        // this layer.
        if (reference && DataScope(project.Database(), layer).DataObjectPropOf(comparam))
            m_delegate = ParameterElement::For(project, layer, reference, ParameterSource::DataObjectUse);
        // A value node wins even if its text is empty; the default is read only when there is no
        // node.
        m_value = value ? FlatText(value) : ChildText(comparam, "PHYSICAL-DEFAULT-VALUE");
        return;
    }
    if (!value)
        value = Child(Child(Child(comparam, "COMPLEX-PHYSICAL-DEFAULT-VALUE"), "COMPLEX-VALUES"), "COMPLEX-VALUE");
    // The parts of a COMPLEX-VALUE value the parts of the parameter in order.
    std::vector<const XmlNode*> values;
    // Other child elements are left out so that they do not shift the pairing by position below.
    for (const XmlNode* part = value ? value->FirstChildElement() : nullptr; part;
         part = part->NextSiblingElement())
        if (part->ValueStr() == "SIMPLE-VALUE" || part->ValueStr() == "COMPLEX-VALUE")
            values.push_back(part);
    std::size_t index = 0;
    for (const XmlNode* part = comparam->FirstChildElement(); part; part = part->NextSiblingElement()) {
        if (!IsCommunicationParameter(part))
            continue;
        // The index advances for parameter parts only. With three parts and two values, the third
        // part gets null and falls back to its own default.
        const XmlNode* partValue = index < values.size() ? values[index] : nullptr;
        ++index;
        m_parts.Add(ShortNameOf(part), project.Store().Make<ProtocolParameterElement>(project, layer, part, partValue));
    }
}

OdxNamedList* ProtocolParameterElement::ListFor(LoadedProject& project, const DiagLayer& layer,
                                                const XmlNode* protStack)
{
    if (!protStack)
        return nullptr;
    // The holder is keyed by layer as well as stack, because the same stack can carry different
    // values in another layer.
    ProtocolParameterList* holder = project.ElementFor<ProtocolParameterList>(
        &layer, protStack, [&] { return project.Store().New<ProtocolParameterList>(); });
    return holder->list.Get([&] {
        const OdxDatabase& database = project.Database();
        const std::string stackName = ShortNameOf(protStack);
        const std::vector<std::string> protocols = ProtocolsOn(database, layer, protStack);
        NamedList* list = project.Store().Make<NamedList>();
        for (const XmlNode* subset :
             ReferenceTargets(database, protStack, "COMPARAM-SUBSET-REFS/COMPARAM-SUBSET-REF", "COMPARAM-SUBSET"))
            for (const char* path : {"COMPARAMS/COMPARAM", "COMPLEX-COMPARAMS/COMPLEX-COMPARAM"})
                for (const XmlNode* comparam : ElementsAt(subset, path))
                    list->Add(ShortNameOf(comparam),
                              project.Store().Make<ProtocolParameterElement>(
                                  project, layer, comparam, ReferencedValue(layer, comparam, stackName, protocols)));
        return list;
    });
}

std::uint32_t ProtocolParameterElement::GetDataType()
{
    return m_complex ? static_cast<std::uint32_t>(kDataStructure) : DelegatingParameter::GetDataType();
}

void ProtocolParameterElement::GetDefaultValue(ValueText* value)
{
    if (!value)
        return;
    // For a complex parameter the type is the structure code, and the constructor assigns it no
    // text of its own: the values are in its parts.
    value->type = static_cast<std::int32_t>(GetDataType());
    CopyCut(m_value, value->text, kValueTextBytes);
}

void ProtocolParameterElement::GetDefaultValueLong(LongValueText* value)
{
    if (!value)
        return;
    value->type = static_cast<std::int32_t>(GetDataType());
    CopyCut(m_value, value->text, kLongValueTextBytes);
}

void ProtocolParameterElement::GetCodedDefaultValue(ValueText* value)
{
    if (!value)
        return;
    value->type = static_cast<std::int32_t>(GetDataType());
    // The coded text is left empty for every parameter; only the type is filled in.
    value->text[0] = '\0';
}

}  // namespace engine
