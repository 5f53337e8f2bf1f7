#include "engine/LogicalLinkElement.h"

#include "engine/OdxDatabase.h"
#include "engine/OdxXml.h"

namespace engine {

const DiagLayer* LogicalLinkElement::LocationOf(const OdxDatabase& database, const TiXmlElement* logicalLink)
{
    static const char* const kReferencePaths[] = {"BASE-VARIANT-REF", "ECU-PROXY-REFS/ECU-PROXY-REF",
                                                  "ECU-PROXY-REF", "FUNCTIONAL-GROUP-REF", "PROTOCOL-REF"};
    for (const char* path : kReferencePaths)
        for (const TiXmlElement* reference : ElementsAt(logicalLink, path))
            if (const DiagLayer* layer = database.LayerOf(database.Ids().Resolve(reference)))
                return layer;
    return nullptr;
}

}  // namespace engine
