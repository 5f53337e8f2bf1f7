#include "engine/LoadedProject.h"

#include "engine/VehicleInfoElement.h"

namespace engine {

LoadedProject::LoadedProject(std::string longName, std::vector<OdxDocument> documents)
    : m_longName(std::move(longName)), m_database(std::move(documents))
{
}

OdxNamedList* LoadedProject::VehicleInformations()
{
    return m_vehicleInformations.Get([this] { return BuildVehicleInformations(); });
}

NamedList* LoadedProject::BuildVehicleInformations()
{
    NamedList* list = m_store.Make<NamedList>();
    const auto& informations = m_database.VehicleInformations();
    if (informations.empty()) {
        ElementTexts texts;
        texts.shortName = m_longName;
        list->Add(m_longName, m_store.Make<VehicleInfoElement>(*this, std::move(texts), nullptr));
    }
    for (const TiXmlElement* information : informations) {
        ElementTexts texts = TextsOf(information);
        const std::string name = texts.shortName;
        if (!name.empty())
            list->Add(name, m_store.Make<VehicleInfoElement>(*this, std::move(texts), information));
    }
    return list;
}

}  // namespace engine
