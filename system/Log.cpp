#include "system/Log.h"

#include "logging/Tolvar.h"

void WriteLogLine(const std::string& text) noexcept
{
    WriteLogD(text.c_str(), 1);
    FlushLog("DefaultLog");
}
