// Log lines per second: one line as the decoder writes it per filed record, from one thread
// and from several at once, into a log file of a fresh folder.

#include <string>

#include <benchmark/benchmark.h>

#include "logging/Tolvar.h"
#include "support/TestSupport.h"

namespace {

const char kLine[] = "----->[DataMediator] {FileValueRecord} key: 3f2a9c1e-5b7d-4e8a-9c0f-1a2b3c4d5e6f name: Vin";

void WriteLines(benchmark::State& state)
{
    static testsupport::ScopedTempDir folder;
    static testsupport::ScopedCurrentDir inFolder(folder.Path());
    for (auto _ : state) {
        WriteLogD(kLine, 1);
        FlushLog("DefaultLog");
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(WriteLines)->Threads(1)->Threads(4)->UseRealTime();

BENCHMARK_MAIN();
