#include "Server/Support/Memory.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define TAVRIN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIN_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef TAVRIN_ADDRESS_SANITIZER
// The sanitizer's allocator takes the place of the usual one and has its own way to give memory back.
extern "C" void __sanitizer_purge_allocator();
#endif

namespace Tavrin::Server {

void GiveBackFreedMemory() {
#ifdef TAVRIN_ADDRESS_SANITIZER
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
}

} // namespace Tavrin::Server
