// Large ODX databases for the benchmarks, made at benchmark time from copies of our own test
// fixtures: every copy renames its IDs, documents and layers, so the copies are independent
// ECUs of one project. Never committed: the benchmarks write them into a temporary store.
#ifndef MCD_BENCH_GENERATELARGEODX_H
#define MCD_BENCH_GENERATELARGEODX_H

#include <cstddef>
#include <string>

#include <boost/filesystem.hpp>

#include "support/TestSupport.h"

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

// A project store in a temporary folder holding one project, as the current directory of a
// benchmark wants it. Its bytes are the ODX text (of a sample PDX: the archive's size).
struct BenchStore {
    testsupport::ScopedTempDir folder;
    std::string name;
    std::size_t odxBytes = 0;
};

// The store of a project made of that one file; made once per file for the process's life.
BenchStore& StoreOfFile(const boost::filesystem::path& odxFile);

// The store of a generated project of that many megabytes of ODX; made once per shape and size
// for the process's life.
BenchStore& GeneratedStore(Shape shape, std::size_t megabytes);

}  // namespace benchgen

#endif
