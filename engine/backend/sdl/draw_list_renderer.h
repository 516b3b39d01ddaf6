#pragma once
// Draws a DrawList with an SDL renderer: sprites from content/assets/sprites/<id>.png (tinted,
// flipped, nine-sliced), filled rects, borders with a colour per side, and text in the game's font.
// Images and rendered strings are cached; strings not drawn for a while are let go.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/draw_list.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

class DrawListRenderer {
  public:
    explicit DrawListRenderer(SDL_Renderer* renderer);
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    void Draw(const DrawList& list);

    // Images loaded and strings cached now, for the benchmark and tests.
    size_t CachedTextures() const { return textures_.size(); }
    size_t CachedStrings() const { return strings_.size(); }

  private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    struct CachedString {
        Texture tex;
        uint64_t last_used = 0;
    };

    const Texture* SpriteTexture(const std::string& id);
    const Texture* StringTexture(const std::string& text, int size);
    TTF_Font* Font(int size);
    void DrawSprite(const DrawCommand& c);
    void DrawText(const DrawCommand& c);
    void SetClip(const Rect& clip);
    void Trim();

    SDL_Renderer* renderer_;
    bool ttf_ready_ = false;
    bool font_missing_ = false;
    uint64_t frame_ = 0;
    std::unordered_map<std::string, Texture> textures_;  // null texture: image missing, warned once
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, CachedString> strings_;  // key: size, '\n', text
    Rect clip_;
    bool clipping_ = false;
};

}  // namespace engine::sdl
