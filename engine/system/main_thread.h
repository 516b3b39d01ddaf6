#pragma once
// Work handed to the main thread: any thread may Post; the World drains the queue once a frame, in
// the real-time phase. Work posted while draining runs at the next drain, so a function that posts
// again cannot stall a frame.
#include <cstddef>
#include <functional>

namespace engine {

class MainThread {
  public:
    static void Post(std::function<void()> fn);  // any thread
    static size_t Drain();                       // main thread; returns how many ran
    static size_t Pending();

    static void ResetForTests();  // drops what is pending
};

}  // namespace engine
