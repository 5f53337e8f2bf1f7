// A shared library loaded into the process for the life of one object: opened by its plain
// file name (the usual search order applies), its symbols looked up by name, closed when the
// object is destroyed. The caller owns the object; symbols are valid only while it lives.
#ifndef MCD_PLATFORM_DYNAMICLIBRARY_H
#define MCD_PLATFORM_DYNAMICLIBRARY_H

#include <memory>
#include <string>

namespace platform {

class DynamicLibrary {
public:
    // The library loaded with all its symbols bound at once and kept local; null when it
    // cannot be loaded.
    static std::unique_ptr<DynamicLibrary> Open(const std::string& fileName);

    // The same, and when the usual search finds nothing, the file of that name in the folder of
    // the module that holds `anchor` (a function of the caller's library). The run path $ORIGIN
    // does that too, but an interposed dlopen (as the sanitizers have) loses it.
    static std::unique_ptr<DynamicLibrary> OpenBeside(const std::string& fileName, const void* anchor);

    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // The address of the symbol, or null when the library has none of that name.
    void* Symbol(const char* name) const;

private:
    explicit DynamicLibrary(void* handle) : m_handle(handle) {}

    void* m_handle;
};

}  // namespace platform

#endif
