#pragma once

namespace Tavrin::Server {

// Returns to the system the memory that has been freed but that the allocator still holds, which it keeps after a
// crowd of connections has gone. Takes a while on a large heap, and holds up allocations on other threads meanwhile.
void GiveBackFreedMemory();

} // namespace Tavrin::Server
