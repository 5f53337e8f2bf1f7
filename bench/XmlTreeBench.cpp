// The tree builder over a generated 2 MB ODX-D: building the tree against scanning the text
// without building it; prints ODX bytes per second for each.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include "bench/GenerateLargeOdx.h"
#include "engine/XmlTreeBuilder.h"
#include "support/TestSupport.h"

namespace {

// The generated document's text, written once for the process's life.
const std::string& LargeText()
{
    static const std::string text = [] {
        benchgen::BenchStore& store = benchgen::GeneratedStore(benchgen::Shape::OneDocument, 2);
        return testsupport::ReadFile(store.folder.Path() / "ProjectDoc" / store.name / (store.name + ".odx-d"));
    }();
    return text;
}

// Looks at every event a scan reports, as a caller collecting IDs does.
class CountingSink : public engine::XmlScanSink {
public:
    void StartElement(std::string_view, const engine::XmlNode*) override { ++events; }
    void Attribute(std::string_view, std::string_view value) override { events += value.size(); }
    void Text(std::string_view value) override { events += value.size(); }
    void EndElement() override { ++events; }

    std::size_t events = 0;
};

void Build(benchmark::State& state)
{
    const std::string& text = LargeText();
    for (auto _ : state) {
        auto document = engine::XmlTreeBuilder::Build(text, "large.odx-d");
        if (!document) {
            state.SkipWithError("the builder refused the text");
            return;
        }
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void Scan(benchmark::State& state)
{
    const std::string& text = LargeText();
    for (auto _ : state) {
        CountingSink sink;
        if (!engine::XmlTreeBuilder::Scan(text, sink)) {
            state.SkipWithError("the scan refused the text");
            return;
        }
        benchmark::DoNotOptimize(sink.events);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(Build)->Unit(benchmark::kMillisecond);
BENCHMARK(Scan)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
