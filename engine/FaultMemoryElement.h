// The trouble codes of a location: one fault memory per DTC-DOP the layer sees, holding the
// DOP's DTCs (its own, those its DTC-REFs name and those of its LINKED-DTC-DOPS). One element per
// (layer, ODX node), made through `For` and owned by the project's element cache.
#ifndef MCD_ENGINE_FAULTMEMORYELEMENT_H
#define MCD_ENGINE_FAULTMEMORYELEMENT_H

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/NamedElement.h"
#include "engine/NamedList.h"
#include "engine/OnceFlag.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class DiagLayer;
class LoadedProject;

class DiagTroubleCodeElement final : public NamedElement<OdxDiagTroubleCodeElement> {
public:
    explicit DiagTroubleCodeElement(const XmlNode* dtc);
    static DiagTroubleCodeElement* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* dtc);

    // The TROUBLE-CODE; false when it is missing or not an unsigned 32-bit number.
    bool TroubleCode(std::uint32_t& code) const;

    // No meaning to the system: the TROUBLE-CODE (as a 32-bit pattern), the LEVEL (0 when none),
    // IS-TEMPORARY (1 or 0), and 0 twice.
    std::int32_t PassThroughA() override { return static_cast<std::int32_t>(m_code); }
    std::int32_t PassThroughB() override { return m_level; }
    std::int32_t PassThroughC() override { return m_temporary ? 1 : 0; }
    std::int32_t PassThroughD() override { return 0; }
    std::int32_t PassThroughE() override { return 0; }

private:
    bool m_hasCode = false;
    std::uint32_t m_code = 0;
    std::int32_t m_level = 0;
    bool m_temporary = false;
};

class FaultMemoryElement final : public NamedElement<OdxFaultMemoryElement> {
public:
    FaultMemoryElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* dtcDop);
    static FaultMemoryElement* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* dtcDop);

    // The first code of that TROUBLE-CODE, or null.
    OdxDiagTroubleCodeElement* GetDiagTroubleCodeByNumber(std::uint32_t number) override;
    // The codes with TROUBLE-CODE from `from` to `to` (none when from > to), by short name; the
    // same list for the same pair on every call; null when none.
    OdxNamedList* GetDiagTroubleCodeList(std::uint32_t from, std::uint32_t to) override;

private:
    struct Code {
        std::string shortName;
        DiagTroubleCodeElement* element;
    };

    struct Expansion;

    const std::vector<Code>& Codes();
    void AddCodes();
    void Expand(const XmlNode* dtcDop, const std::set<std::string>& excluded, Expansion& expansion);

    LoadedProject& m_project;
    const DiagLayer& m_layer;
    const XmlNode* m_dtcDop;
    OnceFlag m_codesOnce;
    std::vector<Code> m_codes;
    std::mutex m_rangesMutex;
    std::map<std::pair<std::uint32_t, std::uint32_t>, NamedList*> m_ranges;
};

}  // namespace engine

#endif
