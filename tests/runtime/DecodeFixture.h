// A project over our decoding fixture (tests/data/decode-structures.odx-d), its database
// responses by service, and the reading of decoded values by a path of parameter names
// ("Items/A_1"), as the decoding tests share them.
#ifndef MCD_TESTS_RUNTIME_DECODEFIXTURE_H
#define MCD_TESTS_RUNTIME_DECODEFIXTURE_H

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "database/DbLocation.h"
#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbResponse.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "runtime/ResponseParameter.h"
#include "support/SystemFixture.h"

namespace decodetest {

// The location of a project made of one ODX-D file from tests/data.
class DecodeFixture : public testsupport::StoreTest {
protected:
    void UseProject(const std::string& project, const std::string& dataFile, const std::string& link)
    {
        testsupport::AddProject(Store(), project, ".odx-d", testsupport::DataFile(dataFile));
        asam::IMCDDbVehicleInformations* vehicles =
            System()->SelectProjectByName(project)->GetDbProject()->GetDbVehicleInformations();
        m_location = vehicles->GetItemByIndex(1)->GetDbLogicalLinks()->GetItemByName(link)->GetDbLocation();
    }
    void SetUp() override
    {
        testsupport::StoreTest::SetUp();
        UseProject("Decode", "decode-structures.odx-d", "LL_Decoder");
    }

    CDataMediator* Mediator() { return dynamic_cast<CMCDDbLocation*>(m_location)->Mediator(); }

    // The n-th database response of the service (positive first, then negative ones).
    asam::IMCDDbResponse* DbResponse(const std::string& service, std::uint32_t n = 1)
    {
        return m_location->GetDbDiagComPrimitives()->GetItemByName(service)->GetDbResponses()->GetItemByIndex(n);
    }

    boost::shared_ptr<CMCDResponseParameters> Decode(const std::string& service, const std::string& hex,
                                                     std::uint32_t response = 1)
    {
        return DecodeResponseParameters(DbResponse(service, response), hex, m_key, Mediator());
    }

    std::string m_key = "6d1f3c2a-0b4e-4a9c-8f00-5e7d9a1b2c3d";
    asam::IMCDDbLocation* m_location = nullptr;
};

inline std::vector<std::string> Split(const std::string& path)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type slash = path.find('/', start);
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos)
            return parts;
        start = slash + 1;
    }
}

// The parameter at the path, or null when a name along it is missing.
inline CMCDResponseParameter* At(CMCDResponseParameters* parameters, const std::string& path)
{
    CMCDResponseParameter* parameter = nullptr;
    asam::IMCDResponseParameters* collection = parameters;
    for (const std::string& name : Split(path)) {
        if (!collection)
            return nullptr;
        try {
            parameter = static_cast<CMCDResponseParameter*>(collection->GetItemByName(name));
        } catch (...) {
            return nullptr;
        }
        collection = parameter->Children().get();
    }
    return parameter;
}

inline std::string ValueOf(asam::IMCDResponseParameter* parameter)
{
    LongValueText value{};
    parameter->GetValue(&value);
    return value.text;
}

// Every name below the collection as "path=value" (structured parameters as "path{}").
inline void Flatten(CMCDResponseParameters* parameters, const std::string& prefix, std::vector<std::string>& out)
{
    std::vector<NameSlot> names(parameters->GetCount());
    if (!names.empty())
        parameters->GetNames(names.data());
    for (const NameSlot& slot : names) {
        auto* parameter = static_cast<CMCDResponseParameter*>(parameters->GetItemByName(slot));
        const std::string name = prefix + slot;
        if (parameter->Children()) {
            out.push_back(name + "{}");
            Flatten(parameter->Children().get(), name + "/", out);
        } else {
            out.push_back(name + "=" + ValueOf(parameter));
        }
    }
}

inline std::string Flat(CMCDResponseParameters* parameters)
{
    std::vector<std::string> out;
    if (parameters)
        Flatten(parameters, "", out);
    std::string text;
    for (const std::string& line : out)
        text += (text.empty() ? "" : " ") + line;
    return text;
}

}  // namespace decodetest

#endif
