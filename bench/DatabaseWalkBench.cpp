// Selecting a project through the system, walking its database to every parameter of every
// request and response of every location twice (the first walk builds the objects, the second
// reads them), then deselecting it. Over our demo project, the public sample databases when they
// are present, and large databases generated from our fixtures. Each phase is a counter:
// select and deselect in ms and ODX bytes per second, the walks in µs per parameter, memory in
// bytes per byte of ODX (heap selected, heap walked, peak resident over the cycle).

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include "bench/BenchMemory.h"
#include "bench/GenerateLargeOdx.h"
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

// Visits parameters, counting them and summing what it reads so the reads stay.
struct Walker {
    // Read after both walks and passed to DoNotOptimize in Cycle, which keeps the compiler from
    // dropping the getter calls that feed it.
    std::int64_t sum = 0;
    std::int64_t parameters = 0;

    // Calls Parameters for nested ones, which calls back here, so a structure counts itself and
    // its content: one with three plain children adds 4 to the count.
    void Parameter(asam::IMCDDbParameter* parameter)
    {
        ++parameters;
        sum += parameter->GetBytePosition() + parameter->GetBitLength() + parameter->GetDataType();
        const std::uint32_t type = parameter->GetDataType();
        // Complex parameters of types 20, 21 and 26 are counted but not descended into.
        if (parameter->IsComplex() && type != 20 && type != 21 && type != 26) {
            // A child list that throws ends just this subtree. The parameter itself is already
            // counted, and the siblings are still visited.
            try {
                Parameters(parameter->GetDbParameters());
            } catch (asam::CMCDException&) {
            }
        }
    }

    // A template, because request, response and nested lists need nothing in common but GetCount
    // and GetItemByIndex.
    template <class List>
    void Parameters(List* parameters)
    {
        // Collections of the interface count from 1, so the loop includes GetCount() itself.
        for (std::uint32_t i = 1; i <= parameters->GetCount(); ++i)
            Parameter(parameters->GetItemByIndex(i));
    }

    void Location(asam::IMCDDbLocation* location)
    {
        asam::IMCDDbDiagComPrimitives* primitives = location->GetDbDiagComPrimitives();
        for (std::uint32_t p = 1; p <= primitives->GetCount(); ++p) {
            asam::IMCDDbDiagComPrimitive* primitive = primitives->GetItemByIndex(p);
            // Request and responses have a try block each, so a primitive whose request throws
            // still has its responses walked.
            try {
                Parameters(primitive->GetDbRequest()->GetDbRequestParameters());
            } catch (asam::CMCDException&) {
            }
            try {
                asam::IMCDDbResponses* responses = primitive->GetDbResponses();
                for (std::uint32_t r = 1; r <= responses->GetCount(); ++r)
                    Parameters(responses->GetItemByIndex(r)->GetDbResponseParameters());
            } catch (asam::CMCDException&) {
            }
        }
    }

    // Goes from vehicle information to logical link to location. A location that two links share
    // is walked and counted once for each link.
    void Project(asam::IMCDProject* project)
    {
        asam::IMCDDbVehicleInformations* vehicles = project->GetDbProject()->GetDbVehicleInformations();
        for (std::uint32_t v = 1; v <= vehicles->GetCount(); ++v) {
            asam::IMCDDbLogicalLinks* links = vehicles->GetItemByIndex(v)->GetDbLogicalLinks();
            for (std::uint32_t l = 1; l <= links->GetCount(); ++l) {
                // A link whose location throws is left out, and the walk goes on with the next
                // link.
                try {
                    Location(links->GetItemByIndex(l)->GetDbLocation());
                } catch (asam::CMCDException&) {
                }
            }
        }
    }
};

// The steady clock is not moved by changes of the system time, so a phase cannot come out
// negative.
double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// One iteration is select, walk, walk again, deselect. The times and memory figures are summed
// over the iterations and divided by their number at the end.
void Cycle(benchmark::State& state, const benchgen::BenchStore& store)
{
    // Needed before the selection, which passes the project's name and no path.
    testsupport::ScopedCurrentDir inStore(store.folder.Path());
    asam::IMCDSystem* system = GetMCDSystemService();
    const double bytes = static_cast<double>(store.odxBytes);
    double select = 0, first = 0, second = 0, deselect = 0;
    double selectedHeap = 0, walkedHeap = 0, peak = 0;
    std::int64_t parameters = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        // Taken anew in each iteration, so what earlier iterations left on the heap does not count
        // as growth.
        const std::size_t heapBefore = benchmem::HeapInUse();
        // Gives freed heap pages back to the kernel before the resident size is read. Pages kept
        // from the last iteration would raise the baseline and make the peak look smaller.
        malloc_trim(0);
        const std::size_t residentBefore = benchmem::Resident();
        // Without this the peak would still be that of an earlier iteration or benchmark.
        benchmem::ResetPeak();
        Clock::time_point start = Clock::now();
        asam::IMCDProject* project = nullptr;
        try {
            project = system->SelectProjectByName(store.name);
        } catch (asam::CMCDException& error) {
            // Returning here also skips the counters below, which would divide by sums that were
            // never filled.
            state.SkipWithError(("select refused: " + error.GetError()->GetVendorCodeDescription()).c_str());
            return;
        }
        select += Seconds(start);
        // Read after the clock has been stopped, so the measuring is not part of the select time.
        selectedHeap += static_cast<double>(benchmem::HeapInUse() - heapBefore);

        Walker firstWalk;
        start = Clock::now();
        firstWalk.Project(project);
        first += Seconds(start);
        // Measured from the same baseline as the selected heap and therefore includes it; the
        // walk's own share is the difference of the two.
        walkedHeap += static_cast<double>(benchmem::HeapInUse() - heapBefore);
        Walker secondWalk;
        start = Clock::now();
        secondWalk.Project(project);
        second += Seconds(start);
        benchmark::DoNotOptimize(firstWalk.sum + secondWalk.sum);
        // Assigned, not added: the counters need the size of one walk, as the times are averaged
        // per iteration first.
        parameters = firstWalk.parameters;

        start = Clock::now();
        system->DeselectProject(project);
        deselect += Seconds(start);
        // The kernel keeps the highest value since the reset, so reading it after the deselect
        // still covers the whole cycle.
        peak += static_cast<double>(benchmem::PeakResident() - residentBefore);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["odx_MB"] = bytes / (1 << 20);
    state.counters["params"] = static_cast<double>(parameters);
    state.counters["select_ms"] = 1e3 * select / n;
    // A 16 MB store selected 4 times in 2 s gives 16 * 4 / 2 = 32 MB/s.
    state.counters["select_MB/s"] = bytes * n / select / (1 << 20);
    // 0.2 s over 2 iterations of 100,000 parameters gives 1 µs per parameter. A project without
    // parameters reports 0 instead of dividing by zero.
    state.counters["walk1_us/param"] = parameters ? 1e6 * first / n / parameters : 0;
    state.counters["walk2_us/param"] = parameters ? 1e6 * second / n / parameters : 0;
    state.counters["deselect_ms"] = 1e3 * deselect / n;
    state.counters["deselect/select"] = deselect / select;
    state.counters["heap_selected_B/B"] = selectedHeap / n / bytes;
    state.counters["heap_walked_B/B"] = walkedHeap / n / bytes;
    state.counters["peak_B/B"] = peak / n / bytes;
}

void OverFile(benchmark::State& state, const fs::path& odxFile)
{
    // Checked first because StoreOfFile copies the file, and the copy throws when there is none.
    if (!fs::exists(odxFile)) {
        state.SkipWithError(("missing " + odxFile.string()).c_str());
        return;
    }
    Cycle(state, benchgen::StoreOfFile(odxFile));
}

void Generated(benchmark::State& state, benchgen::Shape shape)
{
    // The argument is the size in megabytes. The store is made before the timed loop of Cycle
    // starts.
    Cycle(state, benchgen::GeneratedStore(shape, static_cast<std::size_t>(state.range(0))));
}

// Two levels above the data directory: /repo/test/data leads to /repo/examples/store and on to the
// demo file.
const fs::path kDemo = testsupport::DataDir().parent_path().parent_path() / "examples" / "store" / "ProjectDoc" /
                       "DemoEcu" / "DemoEcu.odx-d";

}  // namespace

BENCHMARK_CAPTURE(OverFile, demo, kDemo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OverFile, somersault, testsupport::SamplesDir() / "somersault" / "somersault.pdx")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OverFile, flxcng, testsupport::SamplesDir() / "opensovd-cda" / "FLXCNG1000.pdx")
    ->Unit(benchmark::kMillisecond);
// Megabytes of ODX text: one ODX-D of many layers, and a PDX of many documents.
BENCHMARK_CAPTURE(Generated, one_document, benchgen::Shape::OneDocument)
    ->Arg(2)->Arg(16)->Arg(128)->Unit(benchmark::kMillisecond);
// The library may call a benchmark several times to settle its iteration count; GeneratedStore
// keeps its stores, so each size is written once per shape.
BENCHMARK_CAPTURE(Generated, many_documents, benchgen::Shape::ManyDocuments)
    ->Arg(2)->Arg(16)->Arg(128)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
