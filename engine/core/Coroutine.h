#pragma once

// The coroutine library types under their C++20 names. The browser build's libc++ still keeps
// them in std::experimental (with clang's -fcoroutines-ts); everywhere else <coroutine> has them.
#if defined(__EMSCRIPTEN__) && !__has_include(<coroutine>)
#include <experimental/coroutine>
namespace std
{
    using std::experimental::coroutine_handle;
    using std::experimental::noop_coroutine;
    using std::experimental::suspend_always;
    using std::experimental::suspend_never;
}
#else
#include <coroutine>
#endif
