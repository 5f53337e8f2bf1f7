/*
 * Holds a dlopen handle until the object is destroyed; pointers from Symbol must not be used after
 * that.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace platform {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& fileName)
{
    if (fileName.empty())
        return nullptr;  // dlopen would hand out the main program
    // RTLD_NOW makes unresolved functions fail here rather than at their first call.
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

std::unique_ptr<DynamicLibrary> DynamicLibrary::OpenBeside(const std::string& fileName, const void* anchor)
{
    std::unique_ptr<DynamicLibrary> library = Open(fileName);
    Dl_info module{};
    // A name with a slash is already a path, so only a bare one is retried beside the module
    // holding anchor.
    if (library || fileName.empty() || fileName.find('/') != std::string::npos || !anchor ||
        dladdr(anchor, &module) == 0 || !module.dli_fname)
        return library;
    std::string folder = module.dli_fname;
    std::string::size_type slash = folder.rfind('/');
    if (slash == std::string::npos)
        return library;
    // The slash is kept: /opt/app/libx.so gives /opt/app/ as the folder.
    return Open(folder.substr(0, slash + 1) + fileName);
}

DynamicLibrary::~DynamicLibrary()
{
    dlclose(m_handle);
}

void* DynamicLibrary::Symbol(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    return dlsym(m_handle, name);
}

}  // namespace platform
