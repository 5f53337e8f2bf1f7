#include "engine/EngineLog.h"

#include "logging/Tolvar.h"

namespace engine {

void LogDataDefect(const std::string& text) noexcept
{
    try {
        const std::string line = "ODX engine: " + text;
        WriteLogD(line.c_str(), 1);
        FlushLog("DefaultLog");
    } catch (...) {
        // A log line that cannot be made is dropped.
    }
}

}  // namespace engine
