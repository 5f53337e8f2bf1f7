// Large ODX databases for the benchmarks, made at benchmark time from copies of our own test
// fixtures: every copy renames its IDs, documents and layers, so the copies are independent
// ECUs of one project. Never committed: the benchmarks write them into a temporary store.
#ifndef MCD_BENCH_GENERATELARGEODX_H
#define MCD_BENCH_GENERATELARGEODX_H

#include <cstddef>
#include <string>

#include <boost/filesystem.hpp>

namespace benchgen {

enum class Shape {
    // One ODX-D holding every copy's layers in one container, and one ODX-V of their links.
    OneDocument,
    // A PDX holding each copy's documents on their own, and one ODX-V of their links.
    ManyDocuments,
};

struct GeneratedProject {
    std::string name;
    std::size_t odxBytes = 0;  // ODX text written, uncompressed
    std::size_t layers = 0;    // base and ECU variants
};

// Writes the project `name` of at least `targetBytes` of ODX text into store/ProjectDoc/name.
GeneratedProject WriteLargeProject(const boost::filesystem::path& store, const std::string& name,
                                   std::size_t targetBytes, Shape shape);

}  // namespace benchgen

#endif
