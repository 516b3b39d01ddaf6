// Text in a box of fixed size: a line asked to fit is drawn smaller rather than spilling over its
// neighbours (the characters' damage grows without bound in labels of a fixed width).
#include <SDL.h>

#include <memory>

#include <gtest/gtest.h>

#include "engine/backend/sdl/draw_list_renderer.h"
#include "engine/core/draw_list.h"

namespace {

struct Inked {
    int left = -1, right = -1;  // first and last column with a lit pixel; -1: none
};

// Draws one line of white text right-aligned in a box 60 pixels wide at x 100 on a black surface.
Inked DrawLine(const char* text, bool shrink_to_fit) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, 300, 40, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
    EXPECT_NE(renderer, nullptr) << SDL_GetError();
    Inked inked;
    if (!renderer) return inked;
    {
        engine::sdl::DrawListRenderer drawer(renderer);
        engine::DrawList list;
        list.clear = engine::Color{0, 0, 0, 1};
        engine::DrawCommand& c = list.AddText(text, 18, 1, shrink_to_fit);
        c.dst = engine::Rect{100, 5, 60, 30};
        c.color = engine::Color{1, 1, 1, 1};
        drawer.Draw(list);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_LockSurface(surface.get());
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & 0xFFFFFF) == 0) continue;
            if (inked.left < 0 || x < inked.left) inked.left = x;
            inked.right = std::max(inked.right, x);
        }
    }
    SDL_UnlockSurface(surface.get());
    return inked;
}

TEST(TextFit, ALineTooWideForItsBoxIsDrawnSmallerInsideIt) {
    const Inked spilled = DrawLine("7.0123456E+09", false);
    ASSERT_GE(spilled.left, 0) << "no text drawn: is the game's font in the content folder?";
    EXPECT_LT(spilled.left, 95) << "at its own size the line is wider than the box";

    const Inked fitted = DrawLine("7.0123456E+09", true);
    ASSERT_GE(fitted.left, 0);
    EXPECT_GE(fitted.left, 100);
    EXPECT_LE(fitted.right, 160);
    EXPECT_GT(fitted.right - fitted.left, 40) << "shrunk to fit, not to nothing";
}

TEST(TextFit, ALineThatFitsKeepsItsSize) {
    const Inked plain = DrawLine("930", false);
    const Inked fitted = DrawLine("930", true);
    ASSERT_GE(plain.left, 0);
    EXPECT_EQ(fitted.left, plain.left);
    EXPECT_EQ(fitted.right, plain.right);
}

}  // namespace
