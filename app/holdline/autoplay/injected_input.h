#pragma once
// A backend that passes everything through to another one and adds events of its own after the
// real ones each frame: the autoplay player's taps reach the game as a mouse's would, in a window or
// headless.
#include <utility>
#include <vector>

#include "engine/time/backend.h"

namespace holdline::autoplay {

class InjectedInput : public engine::Backend {
  public:
    explicit InjectedInput(engine::Backend& inner) : inner_(inner) {}

    // The backend it passes through to.
    engine::Backend& inner() { return inner_; }
    // Queued for the next PollEvents.
    void Push(const engine::InputEvent& e) { queued_.push_back(e); }

    double Now() override { return inner_.Now(); }
    void PollEvents(std::vector<engine::InputEvent>& out) override {
        inner_.PollEvents(out);
        out.insert(out.end(), queued_.begin(), queued_.end());
        queued_.clear();
    }
    engine::Vec2 ScreenSize() const override { return inner_.ScreenSize(); }
    float PointsPerViewPixel() const override { return inner_.PointsPerViewPixel(); }
    engine::Insets SafeArea() const override { return inner_.SafeArea(); }
    void Present(const engine::DrawList& list) override { inner_.Present(list); }
    engine::AudioDevice& Audio() override { return inner_.Audio(); }
    bool Screenshot(const std::string& png_path) override { return inner_.Screenshot(png_path); }

  private:
    engine::Backend& inner_;
    std::vector<engine::InputEvent> queued_;
};

}  // namespace holdline::autoplay
