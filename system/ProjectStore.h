// The project store under the current directory: ProjectDoc/<project>/ with the project's ODX
// file and ProjConfig.xml, and the template ConfigFile/ProjConfig.xml. The scan and the import
// themselves are operations of `CMCDSystem`.
#ifndef MCD_SYSTEM_PROJECTSTORE_H
#define MCD_SYSTEM_PROJECTSTORE_H

#include <cstdint>
#include <string>

#include <boost/filesystem/path.hpp>

// One project as the scan found it, or the runtime project's own record (index 0, flag -1).
struct ProjectDescriptionRecord {
    std::int32_t index = 0;
    std::string text;
    std::string shortName;
    std::string longName;
    std::string description;
    std::int32_t pdxFlag = 0;
};

// The current directory joined with "ProjectDoc"; a non-empty name is joined further, whole,
// or (takeStem) as its last path component without its last extension.
boost::filesystem::path MakeProjectDocPath(const std::string& name, bool takeStem);

// True when the name would make a project folder directly below ProjectDoc.
bool IsPlainProjectFolderName(const std::string& name);

#endif
