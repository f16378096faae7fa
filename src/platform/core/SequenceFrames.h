#pragma once

#include <cstddef>

namespace th {

// Where the frames of timed sequences live. A fight starts a strike sequence for every blow,
// thousands a minute, and each frame would be a heap allocation of its own; freed frames are
// kept instead, by size, and handed out again. The store is per thread (a sequence runs on the
// frame thread that started it) and holds no game state, so engines one after another share it
// safely; it gives its memory back when the thread ends.
void* TakeSequenceFrame(std::size_t size);
void GiveBackSequenceFrame(void* frame, std::size_t size) noexcept;

}  // namespace th
