/*
 * Builds the logical links of a vehicle information on first request and counts them. The links
 * come from one of two sources, chosen by whether there is an XML element: its LOGICAL-LINK
 * entries, or the layers of the database.
 */
#include "engine/VehicleInfoElement.h"

#include "engine/LoadedProject.h"
#include "engine/LogicalLinkElement.h"
#include "engine/OdxXml.h"

namespace engine {

VehicleInfoElement::VehicleInfoElement(LoadedProject& project, ElementTexts texts, const XmlNode* element)
    : NamedElement<OdxVehicleInfoElement>(std::move(texts)), m_project(project), m_element(element)
{
}

OdxNamedList* VehicleInfoElement::GetLogicalLinkList()
{
    return m_links.Get([this] { return BuildLinks(); });
}

NamedList* VehicleInfoElement::BuildLinks()
{
    const OdxDatabase& database = m_project.Database();
    ElementStore& store = m_project.Store();
    NamedList* links = store.Make<NamedList>();
    // The element's presence decides, not its content: one without any links does not fall back to
    // the layers.
    if (m_element) {
        for (const XmlNode* link : ElementsAt(m_element, "LOGICAL-LINKS/LOGICAL-LINK")) {
            ElementTexts texts = TextsOf(link);
            if (texts.shortName.empty())
                continue;
            // Copied first because `texts` is moved from within the same call that passes the
            // name.
            const std::string name = texts.shortName;
            links->Add(name, store.Make<LogicalLinkElement>(m_project, std::move(texts), link,
                                                            LogicalLinkElement::LocationOf(database, link)));
        }
    } else {
        for (const auto& layer : database.Layers()) {
            const LayerType type = layer->Type();
            if (type != LayerType::BaseVariant && type != LayerType::EcuVariant && type != LayerType::FunctionalGroup)
                continue;
            // Without this test a nameless layer would get a link called just "LL_".
            if (layer->ShortName().empty())
                continue;
            ElementTexts texts;
            texts.shortName = MadeLinkName(layer->ShortName());
            const std::string name = texts.shortName;
            // A made link has no XML node and is given its layer directly; layer "ABS" yields
            // "LL_ABS".
            links->Add(name, store.Make<LogicalLinkElement>(m_project, std::move(texts), nullptr, layer.get()));
        }
    }
    return links;
}

std::int32_t VehicleInfoElement::PassThroughA()
{
    // Counting goes through the getter, so the first call may build the list.
    OdxNamedList* links = GetLogicalLinkList();
    return links ? static_cast<std::int32_t>(links->GetCount()) : 0;
}

}  // namespace engine
