// Opening a project in the engine: parsing every ODX file, indexing IDs and resolving layers,
// then listing the vehicle informations. Over our demo project, and over the public sample
// databases when they are present.

#include <string>

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include "engine/api/OdxService.h"
#include "support/TestSupport.h"

namespace fs = boost::filesystem;

namespace {

// A project store holding one project made from the file, as the current directory.
class BenchStore {
public:
    explicit BenchStore(const fs::path& odxFile) : m_name(odxFile.stem().string())
    {
        fs::path folder = m_store.Path() / "ProjectDoc" / m_name;
        fs::create_directories(folder);
        fs::copy_file(odxFile, folder / odxFile.filename());
        m_inStore.reset(new testsupport::ScopedCurrentDir(m_store.Path()));
    }
    const std::string& Name() const { return m_name; }

private:
    testsupport::ScopedTempDir m_store;
    std::string m_name;
    std::unique_ptr<testsupport::ScopedCurrentDir> m_inStore;
};

void OpenProject(benchmark::State& state, const fs::path& odxFile)
{
    if (!fs::exists(odxFile)) {
        state.SkipWithError(("missing " + odxFile.string()).c_str());
        return;
    }
    BenchStore store(odxFile);
    int identity = 0;
    for (auto _ : state) {
        auto* project = reinterpret_cast<CMCDProject*>(&identity);
        OdxService* service = CreateODXServiceByID_API(project);
        service->OpenProject(store.Name());
        benchmark::DoNotOptimize(service->GetVehicleInformationList());
        DestoryODXServiceByID_API(project);
    }
}

const fs::path kDemo = testsupport::DataDir().parent_path().parent_path() / "examples" / "store" / "ProjectDoc" /
                       "DemoEcu" / "DemoEcu.odx-d";

}  // namespace

BENCHMARK_CAPTURE(OpenProject, demo, kDemo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenProject, somersault, testsupport::SamplesDir() / "somersault" / "somersault.pdx")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenProject, flxcng, testsupport::SamplesDir() / "opensovd-cda" / "FLXCNG1000.pdx")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
