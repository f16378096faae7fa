#pragma once

// The standard coroutine names. The libc++ of the web build (emscripten's, version 13) has them
// only under std::experimental; the compiler looks for them in std either way.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
