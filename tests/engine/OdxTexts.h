// The ODX texts of a folder for tests that read every file: each file with an ODX extension and
// each such entry of a PDX archive, with the name the messages use.
#ifndef MCD_TESTS_ENGINE_ODXTEXTS_H
#define MCD_TESTS_ENGINE_ODXTEXTS_H

#include <string>
#include <utility>
#include <vector>

#include <boost/filesystem.hpp>

#include "engine/OdxDocument.h"
#include "engine/PdxArchive.h"
#include "support/TestSupport.h"

namespace enginetest {

// (name, text) of every ODX text under the folder, in the order the folder lists them.
inline std::vector<std::pair<std::string, std::string>> OdxTextsUnder(const boost::filesystem::path& folder)
{
    namespace fs = boost::filesystem;
    std::vector<std::pair<std::string, std::string>> texts;
    for (fs::recursive_directory_iterator it(folder), end; it != end; ++it) {
        if (!fs::is_regular_file(it->status()))
            continue;
        const std::string file = it->path().filename().string();
        if (engine::HasOdxExtension(file)) {
            texts.emplace_back(it->path().string(), testsupport::ReadFile(it->path()));
        } else if (engine::LowerAscii(it->path().extension().string()) == ".pdx") {
            const engine::PdxArchive archive(it->path().string(), file);
            for (const std::string& entry : archive.EntryNames())
                if (engine::HasOdxExtension(entry))
                    texts.emplace_back(file + "/" + entry, archive.Read(entry));
        }
    }
    return texts;
}

}  // namespace enginetest

#endif
