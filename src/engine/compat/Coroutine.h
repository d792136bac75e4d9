// The one place that knows where the coroutine support lives: <coroutine> on current standard
// libraries, <experimental/coroutine> on the older libc++ of the browser toolchain.
#pragma once

#if __has_include(<coroutine>) && !defined(QB_FORCE_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::co
#endif
