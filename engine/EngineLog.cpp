/*
 * Writes defect lines to the default log channel and drops a text that the document's scope has
 * already logged. Scopes enter their documents in a process-wide map through Add and take them out
 * in the destructor. LogDataDefect finds the scope through that map, and one mutex guards both the
 * map and the scopes' contents.
 */
#include "engine/EngineLog.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "logging/Tolvar.h"

namespace engine {

namespace {

std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The live scopes by their documents; guarded by RegistryMutex.
std::unordered_map<const XmlDocument*, DefectLogScope*>& Registry()
{
    static std::unordered_map<const XmlDocument*, DefectLogScope*> scopes;
    return scopes;
}

}  // namespace

void DefectLogScope::Add(const XmlDocument* document)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    m_documents.push_back(document);
    Registry()[document] = this;
}

DefectLogScope::~DefectLogScope()
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    for (const XmlDocument* document : m_documents) {
        const auto found = Registry().find(document);
        // A document added to a later scope maps to that scope, whose entry must survive this
        // destructor.
        if (found != Registry().end() && found->second == this)
            Registry().erase(found);
    }
}

void LogDataDefect(const XmlNode* where, const std::string& text) noexcept
{
    try {
        if (const XmlDocument* document = where ? where->GetDocument() : nullptr) {
            // Held through the insert, so the scope found cannot finish its destructor meanwhile;
            // released before the line is written.
            std::lock_guard<std::mutex> lock(RegistryMutex());
            const auto found = Registry().find(document);
            if (found != Registry().end() && !found->second->m_logged.insert(text).second)
                return;
        }
        const std::string line = "ODX engine: " + text;
        WriteLogD(line.c_str(), 1);
        FlushLog("DefaultLog");
    } catch (...) {
        // A log line that cannot be made is dropped.
    }
}

}  // namespace engine
