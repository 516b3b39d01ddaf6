/*
 * Appends the queued input to out in order, each event once.
 */
#include "engine/backend/headless/headless_backend.h"

namespace engine {

void HeadlessBackend::PollEvents(std::vector<InputEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace engine
