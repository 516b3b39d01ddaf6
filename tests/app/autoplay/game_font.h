#pragma once
// The game's font as the window draws it, with no window: SDL's software renderer on a small surface,
// the window's own text fitting (a line too wide for its box drawn smaller) on top.
#include <SDL.h>

#include <memory>

#include "engine/backend/sdl/draw_list_renderer.h"
#include "engine/core/draw_list.h"

namespace holdline::autoplay {

class GameFont {
  public:
    GameFont()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_.get()) : nullptr) {}
    ~GameFont() {
        fonts_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
    }
    GameFont(const GameFont&) = delete;
    GameFont& operator=(const GameFont&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    // The size a text command is drawn at and the line's width and height there.
    engine::sdl::DrawListRenderer::FittedText Fit(const engine::DrawCommand& c, const engine::TextData& t) {
        if (!fonts_) fonts_ = std::make_unique<engine::sdl::DrawListRenderer>(renderer_);
        return fonts_->FitText(c, t);
    }

  private:
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::sdl::DrawListRenderer> fonts_;
};

}  // namespace holdline::autoplay
