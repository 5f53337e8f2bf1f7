#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace platform {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& fileName)
{
    if (fileName.empty())
        return nullptr;  // dlopen would hand out the main program
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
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
