// Finds a project's ODX file under the current directory and parses the ODX documents in it:
// the one .odx-d file, or every ODX file of a .pdx archive. The caller owns the documents.
#ifndef MCD_ENGINE_PROJECTLOADER_H
#define MCD_ENGINE_PROJECTLOADER_H

#include <string>
#include <vector>

#include "engine/OdxDocument.h"

namespace engine {

// Loads ProjectDoc/<longName>/<longName>.pdx or .odx-d (extension in any case; the archive
// when both lie there). Throws CBaseException naming the file when it is missing or cannot
// be read, or a file in it is not well-formed XML (with the line).
std::vector<OdxDocument> LoadProjectDocuments(const std::string& longName);

// Loads one .odx-d file (`path` on disk, `name` for messages).
std::vector<OdxDocument> LoadOdxFile(const std::string& path, const std::string& name);

// Loads the ODX files of a PDX archive: those its index.xml lists, or without an index every
// entry with an ODX extension. Throws when the index lists a file the archive lacks or no ODX
// document is found.
std::vector<OdxDocument> LoadPdxArchive(const std::string& path, const std::string& name);

}  // namespace engine

#endif
