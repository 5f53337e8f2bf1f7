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

// The peak resident size in bytes since the last ResetPeak (VmHWM).
inline std::size_t PeakResident()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmHWM:") == 0)
            return std::stoul(line.substr(6)) * 1024;
    return 0;
}

// The resident size in bytes now (VmRSS).
inline std::size_t Resident()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::stoul(line.substr(6)) * 1024;
    return 0;
}

// Starts the peak over from the resident size now.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace benchmem

#endif
