/*
 * Keeps one process-wide list of functions, which Drain runs in posting order on the calling
 * thread. The mutex guards the list alone, never a running function.
 */
#include "engine/system/main_thread.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/system/log.h"

namespace engine {
namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
};
Queue& TheQueue() {
    static Queue queue;
    return queue;
}
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    if (!fn) return;
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(fn));
}

size_t MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        Queue& q = TheQueue();
        std::lock_guard lock(q.mutex);
        // Taking the whole list and unlocking before the calls lets a running function Post
        // without deadlock.
        batch.swap(q.pending);
    }
    for (auto& fn : batch) {
        // One failing continuation must not swallow the others queued behind it.
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread task failed: ") + e.what());
        }
    }
    // Counts the functions that threw as well.
    return batch.size();
}

size_t MainThread::Pending() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.pending.size();
}

void MainThread::ResetForTests() {
    // Declared before the lock, so the dropped functions are destroyed after it is released, and
    // their destructors may use the queue.
    std::vector<std::function<void()>> dropped;
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    dropped.swap(q.pending);
}

}  // namespace engine
