// Opening a project in the engine: parsing every ODX file, indexing IDs and resolving layers,
// then listing the vehicle informations, and closing it again. Over our demo project, the
// public sample databases when they are present, and large databases generated from our
// fixtures; prints ODX bytes per second, the heap the open project holds per byte of ODX, and
// the times of opening and of closing.

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include "bench/BenchMemory.h"
#include "bench/GenerateLargeOdx.h"
#include "engine/api/OdxService.h"
#include "support/TestSupport.h"

namespace fs = boost::filesystem;

namespace {

void Open(benchmark::State& state, const benchgen::BenchStore& store)
{
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point from) {
        return std::chrono::duration<double>(Clock::now() - from).count();
    };
    testsupport::ScopedCurrentDir inStore(store.folder.Path());
    int identity = 0;
    double heap = 0, open = 0, close = 0;
    for (auto _ : state) {
        auto* project = reinterpret_cast<CMCDProject*>(&identity);
        const std::size_t before = benchmem::HeapInUse();
        Clock::time_point start = Clock::now();
        OdxService* service = CreateODXServiceByID_API(project);
        service->OpenProject(store.name);
        benchmark::DoNotOptimize(service->GetVehicleInformationList());
        open += seconds(start);
        heap += static_cast<double>(benchmem::HeapInUse() - before);
        start = Clock::now();
        DestoryODXServiceByID_API(project);
        close += seconds(start);
    }
    const double n = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * store.odxBytes));
    state.counters["heap_B/B"] = heap / n / static_cast<double>(store.odxBytes);
    state.counters["open_ms"] = 1e3 * open / n;
    state.counters["close_ms"] = 1e3 * close / n;
    state.counters["close/open"] = close / open;
}

void OpenFile(benchmark::State& state, const fs::path& odxFile)
{
    if (!fs::exists(odxFile)) {
        state.SkipWithError(("missing " + odxFile.string()).c_str());
        return;
    }
    Open(state, benchgen::StoreOfFile(odxFile));
}

void OpenGenerated(benchmark::State& state, benchgen::Shape shape)
{
    Open(state, benchgen::GeneratedStore(shape, static_cast<std::size_t>(state.range(0))));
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
