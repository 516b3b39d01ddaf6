#pragma once
// The real window: a resizable SDL2 window whose view (logical pixels) is 720 high and as wide as the
// window's shape, from 4:3 to 21:9 (engine/core/view_shape.h; bars only beyond those shapes), an accelerated renderer (software when asked, when none is available or when
// OpenGL could only draw in software: renderer_choice.h), SDL2_mixer sound, and mouse, touch, keyboard
// and focus events. Several may be open at once (each its own window); SDL's video, fonts and image
// library stay until the last one goes.
//
//   std::string error;
//   auto backend = engine::sdl::SdlBackend::Create({}, error);
//   engine::World world(*backend);
//   while (!world.QuitRequested()) world.Step();
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/backend/sdl/draw_list_renderer.h"
#include "engine/backend/sdl/sdl_audio_device.h"
#include "engine/time/backend.h"

namespace engine::sdl {

struct SdlOptions {
    std::string title = "Hold the Line";
    int window_width = 1280, window_height = 720;
    bool software = false;  // the software renderer even when a faster one exists
    bool sound = true;      // false: silent without trying the sound device
    bool hidden = false;    // no window on screen (drawing still works)
    int max_fps = 60;       // without vertical sync, frames are paced to this; 0 runs flat out
    // Keeps a copy of each frame's draw list so that Screenshot can draw it again; a run that takes
    // none saves the copy (hundreds of KB in a crowded fight) and its time every frame.
    bool screenshots = true;
};

class SdlBackend : public Backend {
  public:
    // Null with `error` set when SDL or the window cannot start.
    static std::unique_ptr<SdlBackend> Create(const SdlOptions& options, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    double Now() override;
    void PollEvents(std::vector<InputEvent>& out) override;
    Vec2 ScreenSize() const override { return view_; }
    float PointsPerViewPixel() const override { return points_per_view_pixel_; }
    Insets SafeArea() const override { return safe_area_; }
    void Present(const DrawList& list) override;
    AudioDevice& Audio() override { return *audio_; }
    // The whole window as it shows the last frame, letterbox bars included; false (nothing written)
    // on a window opened without `screenshots`.
    bool Screenshot(const std::string& png_path) override;

    // How the last frame went to the screen: all of the window, only the parts the renderer redrew
    // (software drawing on a window that is the view; not in the browser), or not at all as it looked
    // as the one before.
    enum class Presented { Whole, Parts, Nothing };
    Presented LastPresented() const { return presented_; }

    // One SDL event as the game sees it (PollEvents feeds each event through this); public for tests.
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out);

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool software() const { return software_; }
    const char* renderer_name() const { return renderer_name_.c_str(); }
    DrawListRenderer& draw_list_renderer() { return *drawer_; }

  private:
    SdlBackend();
    void Pace();
    void PresentDrawn();
    // Follows the window's (in the browser: the canvas's) size and shape; called every frame.
    void UpdateView();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DrawListRenderer> drawer_;
    std::unique_ptr<SdlAudioDevice> audio_;
    DrawList last_;  // the last frame's, kept only for screenshots
    bool screenshots_ = true;
    Vec2 view_{kReferenceViewWidth, kViewHeight};
    float points_per_view_pixel_ = 1;
    Insets safe_area_;
    std::string renderer_name_;
    bool software_ = false;
    bool vsync_ = false;
    int max_fps_ = 60;
    double frame_start_ = -1;
    uint64_t frames_presented_ = 0;
    Presented presented_ = Presented::Whole;
    uint64_t counter_start_ = 0;
    double counter_period_ = 0;
    std::optional<SDL_FingerID> finger_;  // the first finger down is the pointer
};

}  // namespace engine::sdl
