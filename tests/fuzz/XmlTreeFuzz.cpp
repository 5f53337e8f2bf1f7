// Fuzz target of the tree builder: whenever it builds a tree of the input, TinyXML (behind the
// pass that guards it) must accept the input too and build an equal tree, rows and columns
// included; and the scan must take exactly the inputs the builder takes and report what a replay
// of the built tree reports. Otherwise the program aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "engine/OdxDocument.h"
#include "engine/XmlTreeBuilder.h"
#include "engine/api/OdxException.h"
#include "tests/engine/XmlTreeDiff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<engine::XmlDocument> built = engine::XmlTreeBuilder::Build(text, "fuzz");
    const std::string scan = enginetest::ScanDifference(text, built.get());
    if (!scan.empty()) {
        std::fprintf(stderr, "scan differs: %s\n", scan.c_str());
        std::abort();
    }
    if (!built)
        return 0;
    std::unique_ptr<TiXmlDocument> reference;
    try {
        reference = engine::TinyXmlTree(text, "fuzz");
    } catch (const CBaseException& e) {
        std::fprintf(stderr, "built a tree of a text TinyXML refuses: %s\n", e.what());
        std::abort();
    }
    std::string difference = enginetest::XmlTreeDifference(*built, *reference);
    for (std::size_t depth = 0; depth < 3 && difference.empty(); ++depth)
        difference = enginetest::PiecewiseDifference(text, *built, depth);
    if (!difference.empty()) {
        std::fprintf(stderr, "trees differ: %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
