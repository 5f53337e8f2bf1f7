// A small client of the public interface: lists the projects of a project store, selects one,
// lists its vehicle informations, adds a runtime link and primitives, hands a service a positive
// and a negative response text and prints what each response decodes, sets a request value of
// another service and prints its request PDU, hands that request a PDU and prints the values
// matched from it, and deselects the project again.
//
//   mcd_example [store folder] [project name]
//
// The store folder holds ProjectDoc/ and ConfigFile/; it becomes the current directory.

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <boost/exception/get_error_info.hpp>
#include <boost/filesystem.hpp>

#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbParameter.h"
#include "interface/IMCDDbProject.h"
#include "interface/IMCDDbRequest.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "interface/IMCDDiagComPrimitive.h"
#include "interface/IMCDLogicalLink.h"
#include "interface/IMCDProject.h"
#include "interface/IMCDRequest.h"
#include "interface/IMCDResponse.h"
#include "interface/IMCDResponseParameter.h"
#include "interface/IMCDResult.h"
#include "interface/MCDException.h"
#include "interface/MCDSystemService.h"

namespace {

template <class Collection>
std::vector<std::string> NamesOf(Collection* collection)
{
    std::vector<NameSlot> slots(collection->GetCount());
    if (!slots.empty())
        collection->GetNames(slots.data());
    return std::vector<std::string>(slots.begin(), slots.end());
}

template <class Object>
std::string ShortName(Object* object)
{
    char name[125] = {};
    object->GetShortName(name);
    return name;
}

// The services of a location with their default request PDUs and request parameters.
void ListServices(asam::IMCDDbLocation* location)
{
    asam::IMCDDbDiagComPrimitives* primitives = location->GetDbDiagComPrimitives();
    for (const std::string& service : NamesOf(primitives)) {
        asam::IMCDDbDiagComPrimitive* primitive = primitives->GetItemByName(service);
        asam::IMCDDbRequest* request = nullptr;
        try {
            request = primitive->GetDbRequest();
        } catch (asam::CMCDException&) {
            std::printf("      service %s (no request)\n", service.c_str());
            continue;
        }
        ValueText pdu{};
        request->GetDefaultPDU(&pdu);
        std::printf("      service %s, default request %s\n", service.c_str(), pdu.text);
        asam::IMCDDbRequestParameters* parameters = request->GetDbRequestParameters();
        for (std::uint32_t i = 1; i <= parameters->GetCount(); ++i) {
            asam::IMCDDbRequestParameter* parameter = parameters->GetItemByIndex(i);
            std::printf("        %-20s byte %d, %d bits, parameter type 0x%X\n", ShortName(parameter).c_str(),
                        parameter->GetBytePosition(), parameter->GetBitLength(), parameter->GetParameterType());
        }
    }
}

// The parameters of a request or response, each with its value, and the children of structured
// ones.
template <class Parameters>
void PrintParameters(Parameters* parameters, int depth)
{
    for (std::uint32_t i = 1; parameters && i <= parameters->GetCount(); ++i) {
        auto* parameter = parameters->GetItemByIndex(i);
        LongValueText value{};
        parameter->GetValue(&value);
        std::printf("%*s%-20s %s%s\n", 8 + 2 * depth, "", ShortName(parameter).c_str(), value.text,
                    parameter->HasError() ? " (error)" : "");
        PrintParameters(parameter->GetParameters(), depth + 1);
    }
}

// Hands the text to the primitive and prints every response of its service decoded from it.
void DecodeAndPrint(asam::IMCDDiagComPrimitive* primitive, const std::string& text)
{
    std::printf("    response text %s\n", text.c_str());
    asam::IMCDResult* result = primitive->SetResponseText(text);
    asam::IMCDResponses* responses = result ? result->GetResponses() : nullptr;
    for (std::uint32_t i = 1; responses && i <= responses->GetCount(); ++i) {
        asam::IMCDResponse* response = responses->GetItemByIndex(i);
        LongValueText pdu{};
        response->GetPdu(&pdu);
        if (response->HasError()) {
            std::printf("      %s does not match\n", ShortName(response).c_str());
            continue;
        }
        std::printf("      %s matches, PDU %s, length %s\n", ShortName(response).c_str(), pdu.text,
                    response->IsLengthConsistent() ? "consistent" : "not consistent");
        PrintParameters(response->GetResponseParameters(), 0);
    }
}

LongValueText Record(const std::string& text, std::int32_t type)
{
    LongValueText record{};
    record.type = type;
    std::strncpy(record.text, text.c_str(), sizeof record.text - 1);
    return record;
}

// Sets the request parameter's value and prints the request PDU; then hands the request a PDU
// and prints the parameters matched from it.
void BuildAndHandIn(asam::IMCDDiagComPrimitive* primitive, const std::string& parameter,
                    const std::string& value, const std::string& handedIn)
{
    asam::IMCDRequest* request = primitive->GetRequest();
    const LongValueText physical = Record(value, 0);
    request->GetRequestParameters()->GetItemByName(parameter)->SetValueChecked(&physical);
    LongValueText pdu{};
    request->GetPdu(&pdu);
    std::printf("    %s = %s gives the request PDU %s\n", parameter.c_str(), value.c_str(), pdu.text);
    const LongValueText text = Record(handedIn, 3);
    request->SetPdu(&text);
    std::printf("    request PDU %s handed in matches\n", handedIn.c_str());
    PrintParameters(request->GetRequestParameters(), 0);
}

// Adds a runtime link for the database link and a primitive for the service, and hands the
// primitive to the body.
void WithPrimitive(asam::IMCDProject* project, asam::IMCDDbDLogicalLink* dbLink, const std::string& service,
                   const std::function<void(asam::IMCDDiagComPrimitive*)>& body)
{
    asam::IMCDLogicalLinks* links = project->GetLogicalLinks();
    asam::IMCDDLogicalLink* link = links ? links->AddByDbObject(dbLink) : nullptr;
    asam::IMCDDiagComPrimitives* primitives = link ? link->GetDiagComPrimitives() : nullptr;
    if (!primitives)
        return;
    asam::IMCDDiagComPrimitive* primitive =
        primitives->AddByDbObject(dbLink->GetDbLocation()->GetDbDiagComPrimitives()->GetItemByName(service));
    if (!primitive)
        return;
    std::printf("  runtime link %s, primitive %s\n", ShortName(link).c_str(), ShortName(primitive).c_str());
    body(primitive);
    links->RemoveByName(ShortName(link));
}

std::string Describe(asam::CMCDException& failure)
{
    std::string text = failure.GetError()->GetCodeDescription();
    if (auto* boostFailure = dynamic_cast<boost::exception*>(&failure))
        if (const std::string* where = boost::get_error_info<asam::ErrorStructInfo>(*boostFailure))
            text += " (" + *where + ")";
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string store = argc > 1 ? argv[1] : ".";
    const std::string wanted = argc > 2 ? argv[2] : "";
    try {
        boost::filesystem::current_path(store);
        asam::IMCDSystem* system = GetMCDSystemService();

        asam::IMCDDbProjectDescriptions* descriptions = system->GetDbProjectDescriptions();
        std::printf("Projects in %s: %u\n", store.c_str(), descriptions->GetCount());
        for (std::uint32_t i = 1; i <= descriptions->GetCount(); ++i) {
            asam::IMCDDbProjectDescription* description = descriptions->GetItemByIndex(i);
            char shortName[125], longName[125], text[125];
            description->GetShortName(shortName);
            description->GetLongName(longName);
            description->GetDescription(text);
            std::printf("  %u. %s - %s: %s\n", i, shortName, longName, text);
        }
        if (descriptions->GetCount() == 0)
            return 0;

        std::string name = wanted;
        if (name.empty()) {
            char first[125];
            descriptions->GetItemByIndex(1)->GetShortName(first);
            name = first;
        }
        asam::IMCDProject* project = system->SelectProjectByName(name);
        std::printf("Selected %s\n", name.c_str());
        asam::IMCDDbVehicleInformations* vehicles = project->GetDbProject()->GetDbVehicleInformations();
        asam::IMCDDbDLogicalLink* firstLink = nullptr;
        for (const std::string& vehicle : NamesOf(vehicles)) {
            std::printf("  vehicle information %s\n", vehicle.c_str());
            asam::IMCDDbLogicalLinks* links = vehicles->GetItemByName(vehicle)->GetDbLogicalLinks();
            for (const std::string& link : NamesOf(links)) {
                if (!firstLink)
                    firstLink = links->GetItemByName(link);
                asam::IMCDDbLocation* location = links->GetItemByName(link)->GetDbLocation();
                std::printf("    logical link %s, location %s\n", link.c_str(), ShortName(location).c_str());
                ListServices(location);
            }
        }
        if (firstLink && name == "DemoEcu") {
            // ReadVin answered positively (VIN "WVWZZZ1JZXW000001") and refused with
            // requestOutOfRange.
            WithPrimitive(project, firstLink, "ReadVin", [](asam::IMCDDiagComPrimitive* primitive) {
                for (const char* text : {"62F1905756575A5A5A314A5A5857303030303031", "7F2231"})
                    DecodeAndPrint(primitive, text);
            });
            WithPrimitive(project, firstLink, "WriteVin", [](asam::IMCDDiagComPrimitive* primitive) {
                BuildAndHandIn(primitive, "Vin", "WVWZZZ1JZXW000002",
                               "2EF190" "5756575A5A5A314A5A5857303030303039");
            });
        }
        system->DeselectProject(project);
        std::printf("Deselected %s\n", name.c_str());
        return 0;
    } catch (asam::CMCDException& failure) {
        std::fprintf(stderr, "error 0x%X: %s\n", failure.GetError()->GetCode(), Describe(failure).c_str());
    } catch (boost::exception& failure) {
        const std::string* message = boost::get_error_info<asam::ErrorStructInfo>(failure);
        std::fprintf(stderr, "engine error: %s\n", message ? message->c_str() : "");
    } catch (std::exception& failure) {
        std::fprintf(stderr, "error: %s\n", failure.what());
    }
    return 1;
}
