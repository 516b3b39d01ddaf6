#pragma once
// Draws a DrawList with an SDL renderer: sprites from content/assets/sprites/<id>.png (tinted,
// flipped, nine-sliced), filled rects, borders with a colour per side, and text in the game's font.
// Images and rendered strings are cached; strings not drawn for a while are let go.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/draw_list.h"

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
    size_t CachedTextures() const { return textures_.size() + sized_.size(); }  // images and sized copies
    size_t CachedStrings() const { return strings_.size(); }

    // How a text command is drawn: its pixel size (the authored one, or smaller where the line is asked
    // to fit its box and is wider) and the line's width and height there. Size 0: nothing is drawn.
    struct FittedText {
        int size = 0;
        int w = 0, h = 0;
    };
    FittedText FitText(const DrawCommand& c, const TextData& text);

  private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    struct CachedString {
        Texture tex;
        uint64_t last_used = 0;
    };

    struct Source {
        SDL_Surface* surface = nullptr;
        size_t bytes = 0;
        uint64_t last_used = 0;
    };

    // Accelerated renderers: one texture per image, scaled as it is drawn.
    const Texture* SpriteTexture(const std::string& id);
    // Software renderer: the decoded image, and copies of (part of) it at the sizes drawn.
    SDL_Surface* SourceImage(const std::string& id);
    void AddSource(const std::string& id, SDL_Surface* image);
    // A sprite's PNG decoded to ARGB; DecodeFile is safe on any thread.
    static SDL_Surface* Decode(const std::string& id);
    static SDL_Surface* DecodeFile(const std::string& file);
    // Decodes the files of a DecodeJob (in the .cpp) until none is left; run on SDL threads.
    static int DecodeWorker(void* job);
    void Prefetch(const DrawList& list);
    struct Sized {
        SDL_Surface* surface = nullptr;
        size_t bytes = 0;
        uint64_t last_used = 0;
        bool opaque = false;
    };
    Sized* SizedImage(const std::string& id, const SDL_Rect& src, int w, int h, bool flip, bool tinted);
    // Software renderer: ready to copy onto the window's surface (in window pixels) in draw order.
    bool BeginDirect();
    bool ImageSize(const std::string& id, int& w, int& h);
    void Blit(const std::string& id, const SDL_Rect* src, const SDL_FRect& dst, bool flip,
              const Color& color);
    const Texture* StringTexture(const std::string& text, int size);
    TTF_Font* Font(int size);
    void DrawSprite(const DrawCommand& c, const SliceData& slice);
    void DrawText(const DrawCommand& c, const TextData& text);
    void SetClip(const Rect& clip);
    void Trim();

    SDL_Renderer* renderer_;
    bool ttf_ready_ = false;
    bool font_missing_ = false;
    uint64_t frame_ = 0;
    std::unordered_map<std::string, Texture> textures_;  // null texture: image missing, warned once
    bool software_ = false;
    std::unordered_map<std::string, Source> sources_;
    size_t source_bytes_ = 0;
    std::unordered_map<std::string, std::pair<int, int>> image_sizes_;
    std::unordered_set<std::string> missing_;
    std::unordered_map<std::string, Sized> sized_;  // key: id, source rect, size, flip, tinted
    SDL_Surface* target_ = nullptr;                 // the window's surface during a frame
    float scale_x_ = 1, scale_y_ = 1, offset_x_ = 0, offset_y_ = 0;
    bool direct_clip_valid_ = false;
    size_t sized_bytes_ = 0;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, CachedString> strings_;  // key: size, '\n', text
    Rect clip_;
    bool clipping_ = false;
};

}  // namespace engine::sdl
