// The engine's log lines: one line on the default channel, pushed to disk at once, for
// every defect in the data that the engine steps over (a dangling reference, a skipped file).
#ifndef MCD_ENGINE_ENGINELOG_H
#define MCD_ENGINE_ENGINELOG_H

#include <string>

namespace engine {

// Writes "ODX engine: <text>" at level 1 and flushes the channel; never throws.
void LogDataDefect(const std::string& text) noexcept;

}  // namespace engine

#endif
