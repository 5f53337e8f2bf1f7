// Heap and resident memory of the benchmark process, for bytes of memory per byte of ODX.
#ifndef MCD_BENCH_BENCHMEMORY_H
#define MCD_BENCH_BENCHMEMORY_H

#include <malloc.h>

#include <cstddef>
#include <fstream>
#include <string>

namespace benchmem {

// Bytes the heap hands out now.
inline std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A size field of /proc/self/status ("VmHWM:", "VmRSS:") in bytes; 0 when missing.
inline std::size_t StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::size_t length = std::char_traits<char>::length(field);
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::stoul(line.substr(length)) * 1024;
    return 0;
}

// The peak resident size in bytes since the last ResetPeak.
inline std::size_t PeakResident() { return StatusBytes("VmHWM:"); }

// The resident size in bytes now.
inline std::size_t Resident() { return StatusBytes("VmRSS:"); }

// Starts the peak over from the resident size now.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace benchmem

#endif
