#pragma once
// No window, no sound device, a manual clock: tests and `holdline --headless` step it frame by frame.
#include <deque>

#include "engine/audio/audio_device.h"
#include "engine/time/backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Vec2 screen = {1280, 720}) : screen_(screen) {}

    double Now() override { return now_; }
    void PollEvents(std::vector<InputEvent>& out) override;
    Vec2 ScreenSize() const override { return screen_; }
    // Keeps a view of the world's list, which lives until the next frame begins: no copy per frame.
    void Present(const DrawList& list) override { last_ = &list; }
    AudioDevice& Audio() override { return audio_; }

    void Advance(double seconds) { now_ += seconds; }
    void Push(const InputEvent& e) { queue_.push_back(e); }
    void SetScreenSize(Vec2 size) { screen_ = size; }
    const DrawList& LastFrame() const { return last_ ? *last_ : empty_; }
    RecordingAudioDevice& recording() { return audio_; }

private:
    double now_ = 0;
    Vec2 screen_;
    std::deque<InputEvent> queue_;
    const DrawList* last_ = nullptr;
    DrawList empty_;
    RecordingAudioDevice audio_;
};

}  // namespace engine
