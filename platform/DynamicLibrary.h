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
