// Opening a project in the engine: parsing every ODX file, indexing IDs and resolving layers,
// then listing the vehicle informations, and closing it again. Over our demo project, the
// public sample databases when they are present, and large databases generated from our
// fixtures; prints ODX bytes per second and the heap the open project holds per byte of ODX.

#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include "bench/BenchMemory.h"
#include "bench/GenerateLargeOdx.h"
#include "engine/api/OdxService.h"
#include "support/TestSupport.h"

namespace fs = boost::filesystem;

namespace {

// A project store holding one project, kept for the process: made once however often its
// benchmark runs. Its bytes are the ODX text (of a sample PDX: the archive's size).
struct BenchStore {
    testsupport::ScopedTempDir folder;
    std::string name;
    std::size_t odxBytes = 0;
};

void Open(benchmark::State& state, const BenchStore& store)
{
    testsupport::ScopedCurrentDir inStore(store.folder.Path());
    int identity = 0;
    double heap = 0;
    for (auto _ : state) {
        auto* project = reinterpret_cast<CMCDProject*>(&identity);
        const std::size_t before = benchmem::HeapInUse();
        OdxService* service = CreateODXServiceByID_API(project);
        service->OpenProject(store.name);
        benchmark::DoNotOptimize(service->GetVehicleInformationList());
        heap += static_cast<double>(benchmem::HeapInUse() - before);
        DestoryODXServiceByID_API(project);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * store.odxBytes));
    state.counters["heap_B/B"] = heap / static_cast<double>(state.iterations()) / static_cast<double>(store.odxBytes);
}

void OpenFile(benchmark::State& state, const fs::path& odxFile)
{
    if (!fs::exists(odxFile)) {
        state.SkipWithError(("missing " + odxFile.string()).c_str());
        return;
    }
    static std::map<fs::path, std::unique_ptr<BenchStore>> stores;
    std::unique_ptr<BenchStore>& store = stores[odxFile];
    if (!store) {
        store.reset(new BenchStore);
        store->name = odxFile.stem().string();
        const fs::path folder = store->folder.Path() / "ProjectDoc" / store->name;
        fs::create_directories(folder);
        fs::copy_file(odxFile, folder / odxFile.filename());
        store->odxBytes = fs::file_size(odxFile);
    }
    Open(state, *store);
}

void OpenGenerated(benchmark::State& state, benchgen::Shape shape)
{
    static std::map<std::pair<benchgen::Shape, std::int64_t>, std::unique_ptr<BenchStore>> stores;
    std::unique_ptr<BenchStore>& store = stores[{shape, state.range(0)}];
    if (!store) {
        store.reset(new BenchStore);
        store->name = "Generated" + std::to_string(state.range(0));
        store->odxBytes = benchgen::WriteLargeProject(store->folder.Path(), store->name,
                                                      static_cast<std::size_t>(state.range(0)) << 20, shape)
                              .odxBytes;
    }
    Open(state, *store);
}

const fs::path kDemo = testsupport::DataDir().parent_path().parent_path() / "examples" / "store" / "ProjectDoc" /
                       "DemoEcu" / "DemoEcu.odx-d";

}  // namespace

BENCHMARK_CAPTURE(OpenFile, demo, kDemo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenFile, somersault, testsupport::SamplesDir() / "somersault" / "somersault.pdx")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenFile, flxcng, testsupport::SamplesDir() / "opensovd-cda" / "FLXCNG1000.pdx")
    ->Unit(benchmark::kMillisecond);
// Megabytes of ODX text: one ODX-D of many layers, and a PDX of many documents.
BENCHMARK_CAPTURE(OpenGenerated, one_document, benchgen::Shape::OneDocument)
    ->Arg(2)->Arg(16)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenGenerated, many_documents, benchgen::Shape::ManyDocuments)
    ->Arg(2)->Arg(16)->Arg(128)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
