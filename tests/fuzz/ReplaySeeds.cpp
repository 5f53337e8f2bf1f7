// Runs a fuzz target once over every file of the folders and files named on the command line,
// so that the seed corpus is a regression test of the ordinary build.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include <boost/filesystem.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Replay(const boost::filesystem::path& file) {
    std::ifstream in(file.string(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = boost::filesystem;
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        fs::path p(argv[i]);
        if (fs::is_directory(p)) {
            for (fs::recursive_directory_iterator it(p), end; it != end; ++it)
                if (fs::is_regular_file(it->path())) { Replay(it->path()); ++replayed; }
        } else if (fs::is_regular_file(p)) {
            Replay(p);
            ++replayed;
        }
    }
    LLVMFuzzerTestOneInput(nullptr, 0);
    std::printf("replayed %d inputs\n", replayed + 1);
    return 0;
}
