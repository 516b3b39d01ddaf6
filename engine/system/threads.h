#pragma once
// Whether this build may start worker threads. The browser build has none: work that would go to a
// worker (the analytics check, decoding images side by side) runs on the main thread there.
namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr bool kWorkerThreads = false;
#else
inline constexpr bool kWorkerThreads = true;
#endif

}  // namespace engine
