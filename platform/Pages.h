// Making the pages of fresh memory present ahead of use.
#ifndef MCD_PLATFORM_PAGES_H
#define MCD_PLATFORM_PAGES_H

#include <cstddef>

namespace platform {

// Makes the whole pages inside [block, block + bytes) present and writable in one call, which
// costs far less than a fault on each page when the memory is about to be filled. Only a help:
// a kernel without the call changes nothing, and the contents stay as they are.
void MakePagesPresent(void* block, std::size_t bytes);

}  // namespace platform

#endif
