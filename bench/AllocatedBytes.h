#pragma once

#include <cstddef>

namespace th {

// Bytes handed out by operator new in this process so far (every form of it is replaced in the
// benchmark program to count them; freeing does not count down).
std::size_t AllocatedBytes();
// Bytes Bullet and Recast/Detour took so far through their own allocators, which they call
// instead of operator new (they are pointed at counting ones); not part of AllocatedBytes().
std::size_t LibraryAllocatedBytes();

}  // namespace th
