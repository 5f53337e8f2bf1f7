// Selecting a project through the system and walking its database to every parameter of every
// request and response of every location, then deselecting it. Over our demo project and the
// public sample databases when they are present.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbParameter.h"
#include "interface/IMCDDbProject.h"
#include "interface/IMCDDbRequest.h"
#include "interface/IMCDDbResponse.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "interface/IMCDProject.h"
#include "interface/MCDException.h"
#include "interface/MCDSystemService.h"
#include "support/TestSupport.h"

namespace fs = boost::filesystem;

namespace {

std::int64_t WalkParameters(asam::IMCDDbParameters* parameters);

std::int64_t WalkParameter(asam::IMCDDbParameter* parameter)
{
    std::int64_t sum = parameter->GetBytePosition() + parameter->GetBitLength() + parameter->GetDataType();
    const std::uint32_t type = parameter->GetDataType();
    if (parameter->IsComplex() && type != 20 && type != 21 && type != 26) {
        try {
            sum += WalkParameters(parameter->GetDbParameters());
        } catch (asam::CMCDException&) {
        }
    }
    return sum;
}

std::int64_t WalkParameters(asam::IMCDDbParameters* parameters)
{
    std::int64_t sum = 0;
    for (std::uint32_t i = 1; i <= parameters->GetCount(); ++i)
        sum += WalkParameter(parameters->GetItemByIndex(i));
    return sum;
}

template <class Parameters>
std::int64_t WalkMessageParameters(Parameters* parameters)
{
    std::int64_t sum = 0;
    for (std::uint32_t i = 1; i <= parameters->GetCount(); ++i)
        sum += WalkParameter(parameters->GetItemByIndex(i));
    return sum;
}

std::int64_t WalkLocation(asam::IMCDDbLocation* location)
{
    std::int64_t sum = 0;
    asam::IMCDDbDiagComPrimitives* primitives = location->GetDbDiagComPrimitives();
    for (std::uint32_t p = 1; p <= primitives->GetCount(); ++p) {
        asam::IMCDDbDiagComPrimitive* primitive = primitives->GetItemByIndex(p);
        try {
            sum += WalkMessageParameters(primitive->GetDbRequest()->GetDbRequestParameters());
        } catch (asam::CMCDException&) {
        }
        try {
            asam::IMCDDbResponses* responses = primitive->GetDbResponses();
            for (std::uint32_t r = 1; r <= responses->GetCount(); ++r)
                sum += WalkMessageParameters(responses->GetItemByIndex(r)->GetDbResponseParameters());
        } catch (asam::CMCDException&) {
        }
    }
    return sum;
}

void SelectAndWalk(benchmark::State& state, const fs::path& odxFile)
{
    if (!fs::exists(odxFile)) {
        state.SkipWithError(("missing " + odxFile.string()).c_str());
        return;
    }
    testsupport::ScopedTempDir store;
    const std::string name = odxFile.stem().string();
    fs::create_directories(store.Path() / "ProjectDoc" / name);
    fs::copy_file(odxFile, store.Path() / "ProjectDoc" / name / odxFile.filename());
    testsupport::WriteFile(store.Path() / "ProjectDoc" / name / "ProjConfig.xml", testsupport::ProjConfigXml(name, ""));
    testsupport::ScopedCurrentDir inStore(store.Path());
    asam::IMCDSystem* system = GetMCDSystemService();
    for (auto _ : state) {
        asam::IMCDProject* project = system->SelectProjectByName(name);
        asam::IMCDDbVehicleInformations* vehicles = project->GetDbProject()->GetDbVehicleInformations();
        std::int64_t sum = 0;
        for (std::uint32_t v = 1; v <= vehicles->GetCount(); ++v) {
            asam::IMCDDbLogicalLinks* links = vehicles->GetItemByIndex(v)->GetDbLogicalLinks();
            for (std::uint32_t l = 1; l <= links->GetCount(); ++l)
                sum += WalkLocation(links->GetItemByIndex(l)->GetDbLocation());
        }
        benchmark::DoNotOptimize(sum);
        system->DeselectProject(project);
    }
}

const fs::path kDemo = testsupport::DataDir().parent_path().parent_path() / "examples" / "store" / "ProjectDoc" /
                       "DemoEcu" / "DemoEcu.odx-d";

}  // namespace

BENCHMARK_CAPTURE(SelectAndWalk, demo, kDemo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SelectAndWalk, somersault, testsupport::SamplesDir() / "somersault" / "somersault.pdx")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SelectAndWalk, flxcng, testsupport::SamplesDir() / "opensovd-cda" / "FLXCNG1000.pdx")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
