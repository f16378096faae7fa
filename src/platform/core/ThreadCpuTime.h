#pragma once

namespace th {

// Seconds of CPU time the calling thread has used. Unlike the wall clock it does not count the
// time the thread waited while other programs ran, so figures taken on a busy machine hold.
double ThreadCpuSeconds();

}  // namespace th
