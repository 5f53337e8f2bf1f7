// The engine's log lines: one line on the default channel, pushed to disk at once, for
// every defect in the data that the engine steps over (a dangling reference, a skipped file).
// A defect is logged once per loaded project, however often a walk meets it again.
#ifndef MCD_ENGINE_ENGINELOG_H
#define MCD_ENGINE_ENGINELOG_H

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/XmlNode.h"

namespace engine {

// Writes "ODX engine: <text>" at level 1 and flushes the channel; never throws. When `where`
// lies in a document of a live DefectLogScope, a text that scope has logged before is dropped;
// a null `where` (or a node of no such document) logs every time.
void LogDataDefect(const XmlNode* where, const std::string& text) noexcept;

// The defects logged for one loaded project's documents; registered while it lives. The
// documents must outlive the scope.
class DefectLogScope {
public:
    DefectLogScope() = default;
    ~DefectLogScope();
    DefectLogScope(const DefectLogScope&) = delete;
    DefectLogScope& operator=(const DefectLogScope&) = delete;

    // Registers one more document of the project.
    void Add(const XmlDocument* document);

private:
    friend void LogDataDefect(const XmlNode* where, const std::string& text) noexcept;

    std::vector<const XmlDocument*> m_documents;  // guarded by the registry's mutex
    std::unordered_set<std::string> m_logged;  // guarded by the registry's mutex
};

}  // namespace engine

#endif
