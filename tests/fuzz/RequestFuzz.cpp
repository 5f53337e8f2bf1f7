// The request side under arbitrary input, through the public interface. The first byte chooses
// what is done, the second the service (over our request and decoding fixtures and, when the
// sample databases are present, the somersault sample), the rest is the input: either values,
// one a line, set in turn on every parameter of the request (structures chosen by keys and the
// repeated field's items included) before the PDU is read and handed back in; or a PDU text
// handed in, after which every value is read and the PDU rebuilt.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <boost/filesystem.hpp>

#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbProject.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "interface/IMCDDiagComPrimitive.h"
#include "interface/IMCDLogicalLink.h"
#include "interface/IMCDProject.h"
#include "interface/IMCDRequest.h"
#include "interface/IMCDSystem.h"
#include "interface/MCDException.h"
#include "interface/MCDSystemService.h"
#include "support/TestSupport.h"
#include "tests/fuzz/FuzzLog.h"

namespace {

// Pairs a service description with the runtime link it is run on. The fixture collects these pairs
// once; each input then picks one, adds a primitive for it to the link, works on that primitive's
// request and removes the primitive again. Both pointers are borrowed and are not freed here.
struct Service {
    asam::IMCDDbDiagComPrimitive* db;
    asam::IMCDDLogicalLink* link;
};

struct Fixture {
    fuzzsupport::FuzzLog log;
    std::vector<Service> services;

    // The configuration and both projects are written to the home folder before the system is
    // asked to select them. The log member supplies that folder and is built before this body
    // runs.
    Fixture()
    {
        testsupport::WriteFile(log.Home() / "ConfigFile" / "ProjConfig.xml", testsupport::ProjConfigXml("", ""));
        testsupport::AddProject(log.Home(), "Requests", ".odx-d", testsupport::DataFile("request-coding.odx-d"));
        testsupport::AddProject(log.Home(), "Decode", ".odx-d", testsupport::DataFile("decode-structures.odx-d"));
        asam::IMCDSystem* system = GetMCDSystemService();
        Add(system, "Requests", "", "LL_Requester");
        Add(system, "Decode", "", "LL_Decoder");
        // The sample adds services only where it is present, which changes the modulus used to
        // pick one. With 10 services a second byte of 23 picks index 3, with 14 it picks index 9,
        // so a stored input can reach a different service on another machine.
        const auto pdx = testsupport::SamplesDir() / "somersault" / "somersault.pdx";
        if (boost::filesystem::exists(pdx) && system->ImportProject(pdx.string(), "somersault", "sample"))
            for (const char* layer : {"somersault_base_variant", "somersault_lazy", "somersault_assiduous"})
                Add(system, "somersault", "somersault", std::string("LL_") + layer);
    }

    // An empty vehicle name takes the first vehicle; the collections count from 1. All services of
    // one call share a single runtime link.
    void Add(asam::IMCDSystem* system, const std::string& project, const std::string& vehicle, const std::string& link)
    {
        asam::IMCDProject* selected = system->SelectProjectByName(project);
        asam::IMCDDbVehicleInformations* vehicles = selected->GetDbProject()->GetDbVehicleInformations();
        asam::IMCDDbDLogicalLink* dbLink = (vehicle.empty() ? vehicles->GetItemByIndex(1) : vehicles->GetItemByName(vehicle))
                                               ->GetDbLogicalLinks()
                                               ->GetItemByName(link);
        asam::IMCDDLogicalLink* runtime = selected->GetLogicalLinks()->AddByDbObject(dbLink);
        asam::IMCDDbDiagComPrimitives* primitives = dbLink->GetDbLocation()->GetDbDiagComPrimitives();
        for (std::uint32_t i = 1; i <= primitives->GetCount(); ++i)
            services.push_back({primitives->GetItemByIndex(i), runtime});
    }
};

LongValueText Text(const std::string& text, std::int32_t type)
{
    LongValueText value;
    value.type = type;
    // Longer text is cut to leave room for the terminator. A zero byte inside the text is copied
    // too, so a reader of C strings stops there.
    const std::size_t n = std::min(text.size(), sizeof value.text - 1);
    std::memcpy(value.text, text.data(), n);
    value.text[n] = '\0';
    return value;
}

// Sets the values in turn on every parameter below the collection.
void SetValues(asam::IMCDRequestParameters* parameters, const std::vector<std::string>& values, std::size_t& next,
               int depth)
{
    // The test for empty values also protects the modulo below from dividing by zero.
    if (!parameters || depth > 16 || values.empty())
        return;
    for (std::uint32_t i = 1; i <= parameters->GetCount(); ++i) {
        // The guard is inside the loop, so a refused value costs only the rest of this parameter
        // and its children; the next parameter still gets its turn.
        try {
            asam::IMCDRequestParameter* parameter = parameters->GetItemByIndex(i);
            // The counter is shared by all levels of the recursion, so values carry on into
            // children and wrap around at the end of the list.
            const std::string& value = values[next++ % values.size()];
            LongValueText text = Text(value, 0);
            // A leading plus asks for new items instead of setting a value, the number being the
            // line's length modulo 3: "+" adds 1, "+a" adds 2, "+ab" adds 0.
            if (!value.empty() && value[0] == '+')
                parameter->AddItems(static_cast<std::uint32_t>(value.size() % 3));
            else if (next % 2)
                parameter->SetValueChecked(&text);
            else
                parameter->SetValue(&text);
            parameter->HasError();
            parameter->GetBitLength();
            // Children are fetched only after the value is set or the items are added, so the walk
            // enters the structure that this step produced.
            SetValues(parameter->GetParameters(), values, next, depth + 1);
        } catch (asam::CMCDException&) {
        }
    }
}

void ReadValues(asam::IMCDRequestParameters* parameters, int depth)
{
    if (!parameters || depth > 64)
        return;
    // GetNames receives a bare pointer without a length, so the vector must already have one slot
    // for each parameter.
    std::vector<NameSlot> names(parameters->GetCount());
    if (!names.empty())
        parameters->GetNames(names.data());
    for (const NameSlot& name : names) {
        try {
            asam::IMCDRequestParameter* parameter = parameters->GetItemByName(name);
            LongValueText value;
            parameter->GetValue(&value);
            parameter->HasError();
            parameter->GetBitLength();
            ReadValues(parameter->GetParameters(), depth + 1);
        } catch (asam::CMCDException&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture;
    fixture.log.Trim();
    // Two bytes are needed, one for the action and one for the service; the input after them may
    // be empty.
    if (!data || size < 2 || fixture.services.empty())
        return 0;
    const Service& service = fixture.services[data[1] % fixture.services.size()];
    const std::string input(reinterpret_cast<const char*>(data + 2), size - 2);
    asam::IMCDDiagComPrimitives* primitives = service.link->GetDiagComPrimitives();
    asam::IMCDDiagComPrimitive* primitive = primitives->AddByDbObject(service.db);
    if (!primitive)
        return 0;
    // Stays null if GetRequest throws. Both branches are then skipped, but the primitive is still
    // removed at the end.
    asam::IMCDRequest* request = nullptr;
    try {
        request = primitive->GetRequest();
    } catch (asam::CMCDException&) {
    }
    LongValueText pdu;
    if (request && data[0] % 2 == 0) {
        std::vector<std::string> values;
        std::size_t start = 0;
        // The comparison includes the end, so empty input yields one empty value and a trailing
        // newline yields a last empty one. For "7\n+ab" the first pass takes "7" and moves to 2;
        // the second finds no newline, is clamped to 5, takes "+ab" and ends the loop at 6.
        while (start <= input.size()) {
            const std::size_t end = std::min(input.find('\n', start), input.size());
            values.push_back(input.substr(start, end - start));
            start = end + 1;
        }
        std::size_t next = 0;
        SetValues(request->GetRequestParameters(), values, next, 0);
        request->GetPdu(&pdu);
        // Only a PDU that comes back as type 1 is returned to the request, and it is handed in as
        // type 3.
        if (pdu.type == 1) {
            LongValueText handed = Text(pdu.text, 3);
            request->SetPdu(&handed);
            request->GetPdu(&pdu);
        }
    } else if (request) {
        // The first byte is odd here: 1, 5 or 9 hand the text in as type 3, while 3, 7 or 11 hand
        // it in as type 1.
        LongValueText handed = Text(input, data[0] % 4 == 1 ? 3 : 1);
        request->SetPdu(&handed);
        ReadValues(request->GetRequestParameters(), 0);
        request->GetPdu(&pdu);
        // The same text is set a second time, now on a request whose values have been read and
        // whose PDU has been rebuilt.
        request->SetPdu(&handed);
    }
    char name[125] = {};
    primitive->GetShortName(name);
    // The link is kept for the whole run, so without this removal it would gather one primitive
    // for each input.
    primitives->RemoveByName(name);
    return 0;
}
