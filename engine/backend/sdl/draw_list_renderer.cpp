#include "engine/backend/sdl/draw_list_renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/system/content.h"
#include "engine/system/log.h"

namespace engine::sdl {

namespace {

constexpr const char* kFontFile = "assets/fonts/DejaVuSans-Bold.ttf";
constexpr size_t kStringCacheSoftLimit = 256;
constexpr uint64_t kStringIdleFrames = 120;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_FRect ToSdl(const Rect& r) {
    return SDL_FRect{r.x, r.y, r.w, r.h};
}

bool IsEmpty(const Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    ttf_ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttf_ready_) Log::Warning(std::string("Text is not drawn: ") + TTF_GetError());
}

DrawListRenderer::~DrawListRenderer() {
    for (auto& [id, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [key, s] : strings_) SDL_DestroyTexture(s.tex.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

void DrawListRenderer::Draw(const DrawList& list) {
    ++frame_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
    // Clearing covers the whole window; the letterbox bars stay black and the view gets the colour.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int view_w = 0, view_h = 0;
    SDL_RenderGetLogicalSize(renderer_, &view_w, &view_h);
    SDL_SetRenderDrawColor(renderer_, Byte(list.clear.r), Byte(list.clear.g), Byte(list.clear.b), 255);
    if (view_w > 0 && view_h > 0) {
        const SDL_Rect view{0, 0, view_w, view_h};
        SDL_RenderFillRect(renderer_, &view);
    } else {
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawCommand& c : list.commands) {
        SetClip(c.clip);
        switch (c.kind) {
            case DrawCommand::Kind::Sprite:
                DrawSprite(c);
                break;
            case DrawCommand::Kind::Rect: {
                if (c.color.a <= 0) break;
                SDL_SetRenderDrawColor(renderer_, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b),
                                       Byte(c.color.a));
                const SDL_FRect r = ToSdl(c.dst);
                SDL_RenderFillRectF(renderer_, &r);
                break;
            }
            case DrawCommand::Kind::Border: {
                const Rect& d = c.dst;
                const float top = c.border[0], right = c.border[1], bottom = c.border[2], left = c.border[3];
                // Top and bottom span the full width; the sides fill in between, so corners are drawn once.
                const SDL_FRect sides[4] = {{d.x, d.y, d.w, top},
                                            {d.x + d.w - right, d.y + top, right, d.h - top - bottom},
                                            {d.x, d.y + d.h - bottom, d.w, bottom},
                                            {d.x, d.y + top, left, d.h - top - bottom}};
                for (int i = 0; i < 4; ++i) {
                    const Color& k = c.border_colors[i];
                    if (sides[i].w <= 0 || sides[i].h <= 0 || k.a <= 0) continue;
                    SDL_SetRenderDrawColor(renderer_, Byte(k.r), Byte(k.g), Byte(k.b), Byte(k.a));
                    SDL_RenderFillRectF(renderer_, &sides[i]);
                }
                break;
            }
            case DrawCommand::Kind::Text:
                DrawText(c);
                break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
    Trim();
}

void DrawListRenderer::SetClip(const Rect& clip) {
    if (IsEmpty(clip)) {
        if (clipping_) SDL_RenderSetClipRect(renderer_, nullptr);
        clipping_ = false;
        return;
    }
    if (clipping_ && clip == clip_) return;
    const int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
    const int x1 = static_cast<int>(std::ceil(clip.x + clip.w)),
              y1 = static_cast<int>(std::ceil(clip.y + clip.h));
    const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &r);
    clip_ = clip;
    clipping_ = true;
}

const DrawListRenderer::Texture* DrawListRenderer::SpriteTexture(const std::string& id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) {
        Texture t;
        std::filesystem::path file;
        if (Content::Resolve("assets/sprites/" + id + ".png", file)) {
            t.texture = IMG_LoadTexture(renderer_, file.string().c_str());
            if (t.texture) SDL_QueryTexture(t.texture, nullptr, nullptr, &t.w, &t.h);
        }
        if (t.texture)
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        else
            Log::Warning("No sprite image \"" + id + "\"");
        it = textures_.emplace(id, t).first;
    }
    return it->second.texture ? &it->second : nullptr;
}

void DrawListRenderer::DrawSprite(const DrawCommand& c) {
    if (c.sprite.empty() || c.color.a <= 0 || IsEmpty(c.dst)) return;
    const Texture* t = SpriteTexture(c.sprite);
    if (!t) return;
    SDL_SetTextureColorMod(t->texture, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
    SDL_SetTextureAlphaMod(t->texture, Byte(c.color.a));
    const SDL_RendererFlip flip = c.flip_x ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    if (!c.sliced) {
        const SDL_FRect d = ToSdl(c.dst);
        SDL_RenderCopyExF(renderer_, t->texture, nullptr, &d, 0, nullptr, flip);
        return;
    }
    // Nine patches: the corners keep their size (times slice_scale), the edges stretch one way, the
    // middle both. Borders wider than the box shrink together so the patches never overlap.
    const float sl = c.slice[0], sb = c.slice[1], sr = c.slice[2], st = c.slice[3];
    const float src_x[4] = {0, sl, t->w - sr, static_cast<float>(t->w)};
    const float src_y[4] = {0, st, t->h - sb, static_cast<float>(t->h)};
    float dl = sl * c.slice_scale, dr = sr * c.slice_scale, dt = st * c.slice_scale, db = sb * c.slice_scale;
    if (c.flip_x) std::swap(dl, dr);
    if (dl + dr > c.dst.w && dl + dr > 0) {
        const float k = c.dst.w / (dl + dr);
        dl *= k;
        dr *= k;
    }
    if (dt + db > c.dst.h && dt + db > 0) {
        const float k = c.dst.h / (dt + db);
        dt *= k;
        db *= k;
    }
    const float dst_x[4] = {c.dst.x, c.dst.x + dl, c.dst.x + c.dst.w - dr, c.dst.x + c.dst.w};
    const float dst_y[4] = {c.dst.y, c.dst.y + dt, c.dst.y + c.dst.h - db, c.dst.y + c.dst.h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int dcol = c.flip_x ? 2 - col : col;
            const SDL_Rect s{static_cast<int>(src_x[col]), static_cast<int>(src_y[row]),
                             static_cast<int>(src_x[col + 1] - src_x[col]),
                             static_cast<int>(src_y[row + 1] - src_y[row])};
            const SDL_FRect d{dst_x[dcol], dst_y[row], dst_x[dcol + 1] - dst_x[dcol],
                              dst_y[row + 1] - dst_y[row]};
            if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            SDL_RenderCopyExF(renderer_, t->texture, &s, &d, 0, nullptr, flip);
        }
    }
}

TTF_Font* DrawListRenderer::Font(int size) {
    if (!ttf_ready_ || font_missing_) return nullptr;
    if (auto it = fonts_.find(size); it != fonts_.end()) return it->second;
    std::filesystem::path file;
    TTF_Font* font = nullptr;
    if (Content::Resolve(kFontFile, file)) font = TTF_OpenFont(file.string().c_str(), size);
    if (!font) {
        Log::Warning(std::string("No font, text is not drawn: ") + TTF_GetError());
        font_missing_ = true;
        return nullptr;
    }
    fonts_[size] = font;
    return font;
}

const DrawListRenderer::Texture* DrawListRenderer::StringTexture(const std::string& text, int size) {
    std::string key = std::to_string(size);
    key += '\n';
    key += text;
    if (auto it = strings_.find(key); it != strings_.end()) {
        it->second.last_used = frame_;
        return &it->second.tex;
    }
    TTF_Font* font = Font(size);
    if (!font) return nullptr;
    // Rendered white once; each draw tints it, so a colour fade does not render the string again.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = text.find('\n') == std::string::npos
                               ? TTF_RenderUTF8_Blended(font, text.c_str(), white)
                               : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    if (!surface) return nullptr;
    CachedString s;
    s.tex.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    s.tex.w = surface->w;
    s.tex.h = surface->h;
    SDL_FreeSurface(surface);
    if (!s.tex.texture) return nullptr;
    SDL_SetTextureBlendMode(s.tex.texture, SDL_BLENDMODE_BLEND);
    s.last_used = frame_;
    return &strings_.emplace(std::move(key), s).first->second.tex;
}

void DrawListRenderer::DrawText(const DrawCommand& c) {
    if (c.text.empty() || c.color.a <= 0) return;
    const int size = std::max(1, static_cast<int>(std::lround(c.font_size)));
    const Texture* t = StringTexture(c.text, size);
    if (!t) return;
    SDL_SetTextureColorMod(t->texture, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
    SDL_SetTextureAlphaMod(t->texture, Byte(c.color.a));
    const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    float x = c.align < 0 ? c.dst.x : c.align > 0 ? c.dst.x + c.dst.w - w : c.dst.x + (c.dst.w - w) / 2;
    const float y = c.dst.y + (c.dst.h - h) / 2;
    // Whole pixels keep the glyphs sharp.
    const SDL_FRect d{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &d);
}

void DrawListRenderer::Trim() {
    if (strings_.size() <= kStringCacheSoftLimit) return;
    for (auto it = strings_.begin(); it != strings_.end();) {
        if (frame_ - it->second.last_used > kStringIdleFrames) {
            SDL_DestroyTexture(it->second.tex.texture);
            it = strings_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
