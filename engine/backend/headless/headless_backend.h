#pragma once
// No window, no sound device, a manual clock: tests and `holdline --headless` step it frame by frame.
#include <cstdint>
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
    float PointsPerViewPixel() const override { return points_per_view_pixel_; }
    Insets SafeArea() const override { return safe_area_; }
    // Keeps a view of the world's list, which lives until the next frame begins: no copy per frame.
    void Present(const DrawList& list) override {
        last_ = &list;
        ++presented_;
    }
    AudioDevice& Audio() override { return audio_; }

    void Advance(double seconds) { now_ += seconds; }
    void Push(const InputEvent& e) { queue_.push_back(e); }
    // The view itself, one point per view pixel.
    void SetScreenSize(Vec2 size) {
        screen_ = size;
        points_per_view_pixel_ = 1;
        safe_area_ = {};
    }
    // A screen of `points` (a phone's CSS pixels, a window's points) with its insets in points: the view
    // and its scale as a window or a page of that size gets them.
    void SetScreenPoints(Vec2 points, Insets insets = {}) {
        screen_ = ViewForScreen(points);
        points_per_view_pixel_ = engine::PointsPerViewPixel(points, screen_);
        safe_area_ = ViewInsets(points, screen_, insets);
    }
    const DrawList& LastFrame() const { return last_ ? *last_ : empty_; }
    uint64_t Presented() const { return presented_; }  // frames shown
    RecordingAudioDevice& recording() { return audio_; }

private:
    double now_ = 0;
    Vec2 screen_;
    float points_per_view_pixel_ = 1;
    Insets safe_area_;
    std::deque<InputEvent> queue_;
    const DrawList* last_ = nullptr;
    uint64_t presented_ = 0;
    DrawList empty_;
    RecordingAudioDevice audio_;
};

}  // namespace engine
