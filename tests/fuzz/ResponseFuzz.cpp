// Decodes arbitrary response texts against every response of our decoding fixture and reads
// every value of the result, as a client would. The first byte chooses the service, the rest is
// the response text as handed in (hexadecimal or not, of any length). The project is selected
// once, in a project store made for the run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/DbLocation.h"
#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbResponse.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "interface/IMCDDbProject.h"
#include "interface/IMCDProject.h"
#include "interface/IMCDSystem.h"
#include "interface/MCDSystemService.h"
#include "runtime/ResponseParameter.h"
#include "support/TestSupport.h"
#include "tests/fuzz/FuzzLog.h"

namespace {

// The first input byte modulo the 16 entries selects the name, so 0x26 selects index 6,
// Multiplexer. Reordering, inserting or appending entries changes which service a stored input
// reaches. Each name must exist in the decoding project, since the lookup result is used directly.
const char* const kServices[] = {"Simple",        "Structure",   "StaticField", "DynamicField", "EndOfPduField",
                                 "MarkerField",   "Multiplexer", "TableKey",    "Environment",  "EnvironmentList",
                                 "LengthKey",     "MinMax",      "Nested",      "Unplaced",     "Counts",
                                 "Broken"};

// Selects the project once and keeps only the location of its link, a borrowed pointer that every
// input uses to find its service and the mediator.
struct Fixture {
    fuzzsupport::FuzzLog log;
    asam::IMCDDbLocation* location = nullptr;

    Fixture()
    {
        testsupport::WriteFile(log.Home() / "ConfigFile" / "ProjConfig.xml", testsupport::ProjConfigXml("", ""));
        testsupport::AddProject(log.Home(), "Decode", ".odx-d", testsupport::DataFile("decode-structures.odx-d"));
        location = GetMCDSystemService()
                       ->SelectProjectByName("Decode")
                       ->GetDbProject()
                       ->GetDbVehicleInformations()
                       ->GetItemByIndex(1)
                       ->GetDbLogicalLinks()
                       ->GetItemByName("LL_Decoder")
                       ->GetDbLocation();
    }
};

// Walks the decoded tree depth first and drops every result, because the point is that each call
// returns. The depth limit ends the walk if nesting runs away.
void ReadEverything(CMCDResponseParameters* parameters, int depth)
{
    if (!parameters || depth > 64)
        return;
    std::vector<NameSlot> names(parameters->GetCount());
    if (!names.empty())
        parameters->GetNames(names.data());
    parameters->GetTotalBitLength();
    for (CMCDResponseParameter* parameter : parameters->Parameters()) {
        LongValueText value{};
        parameter->GetValue(&value);
        parameter->HasError();
        parameter->HasChildError();
        parameter->GetBitLength();
        // The public accessor is called for its own sake; the descent below goes through Children,
        // which gives the concrete parameter type this function needs.
        parameter->GetParameters();
        ReadEverything(parameter->Children().get(), depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture;
    fixture.log.Trim();
    if (!data || size == 0)
        return 0;
    const char* service = kServices[data[0] % (sizeof kServices / sizeof kServices[0])];
    // An input of one byte decodes an empty response.
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    asam::IMCDDbResponses* responses =
        fixture.location->GetDbDiagComPrimitives()->GetItemByName(service)->GetDbResponses();
    // The decoder takes the mediator, which is reached here through the concrete location class.
    auto* mediator = dynamic_cast<CMCDDbLocation*>(fixture.location)->Mediator();
    // The same text is decoded against each response of the service, positive or not, whether or
    // not it fits.
    for (std::uint32_t i = 1; i <= responses->GetCount(); ++i) {
        auto parameters = DecodeResponseParameters(responses->GetItemByIndex(i), text, "fuzz-key", mediator);
        ReadEverything(parameters.get(), 0);
        ResponseParametersHaveError(parameters.get());
        ResponseParametersBitLength(parameters.get());
        // The tree is destroyed before its key is released, so no decoded parameter outlives the
        // records filed under that key. The release must also come before the next pass, which
        // decodes under the same key.
        parameters.reset();
        ReleaseResponseKey(mediator, "fuzz-key");
    }
    return 0;
}
