#pragma once

#include <cstddef>

namespace th {

// Bytes handed out by operator new in this process so far (every form of it is replaced in the
// benchmark program to count them; freeing does not count down).
std::size_t AllocatedBytes();

}  // namespace th
