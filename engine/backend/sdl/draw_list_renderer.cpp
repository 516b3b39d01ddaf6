#include "engine/backend/sdl/draw_list_renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/render/asset_catalog.h"
#include "engine/system/content.h"
#include "engine/system/log.h"
#include "engine/system/threads.h"

namespace engine::sdl {

namespace {

constexpr const char* kFontFile = "assets/fonts/DejaVuSans-Bold.ttf";
constexpr size_t kStringCacheSoftLimit = 256;
constexpr uint64_t kStringIdleFrames = 120;
constexpr size_t kSourceBudget = size_t{8} << 20;  // decoded images kept for making sized copies
constexpr size_t kSizedBudget = size_t{40} << 20;  // sized copies kept while not drawn

Uint8 Byte(float v) {
    if (!(v > 0)) return 0;  // and not a number
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A pixel coordinate as an int. Content may place things anywhere; far beyond the window they are
// all the same, and a number an int cannot hold must not reach the cast.
constexpr float kFarPixel = 1 << 24;
int PixelOf(float v) {
    if (!(v > -kFarPixel)) return -static_cast<int>(kFarPixel);  // and not a number
    return static_cast<int>(std::min(v, kFarPixel));
}
int PixelFloor(float v) {
    return PixelOf(std::floor(v));
}
int PixelCeil(float v) {
    return PixelOf(std::ceil(v));
}
// The largest image decoded (64 MB of pixels): art for a phone screen is far smaller.
constexpr int64_t kMaxImagePixels = int64_t{4096} * 4096;
// Text taller than any screen only costs memory.
constexpr float kMaxFontPixels = 512;

SDL_FRect ToSdl(const Rect& r) {
    return SDL_FRect{r.x, r.y, r.w, r.h};
}

bool IsEmpty(const Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    ttf_ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttf_ready_) Log::Warning(std::string("Text is not drawn: ") + TTF_GetError());
}

DrawListRenderer::~DrawListRenderer() {
    for (auto& [id, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [key, s] : strings_) SDL_DestroyTexture(s.tex.texture);
    for (auto& [key, s] : sized_) SDL_FreeSurface(s.surface);
    for (auto& [id, s] : sources_) SDL_FreeSurface(s.surface);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

void DrawListRenderer::Draw(const DrawList& list) {
    ++frame_;
    target_ = nullptr;  // the window's surface changes when the window is resized
    Prefetch(list);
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
                DrawSprite(c, list.SliceOf(c));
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
                const BorderData& border = list.BorderOf(c);
                const float top = border.widths[0], right = border.widths[1], bottom = border.widths[2],
                            left = border.widths[3];
                // Top and bottom span the full width; the sides fill in between, so corners are drawn once.
                const SDL_FRect sides[4] = {{d.x, d.y, d.w, top},
                                            {d.x + d.w - right, d.y + top, right, d.h - top - bottom},
                                            {d.x, d.y + d.h - bottom, d.w, bottom},
                                            {d.x, d.y + top, left, d.h - top - bottom}};
                for (int i = 0; i < 4; ++i) {
                    const Color& k = border.colors[i];
                    if (sides[i].w <= 0 || sides[i].h <= 0 || k.a <= 0) continue;
                    SDL_SetRenderDrawColor(renderer_, Byte(k.r), Byte(k.g), Byte(k.b), Byte(k.a));
                    SDL_RenderFillRectF(renderer_, &sides[i]);
                }
                break;
            }
            case DrawCommand::Kind::Text:
                DrawText(c, list.TextOf(c));
                break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
    if (target_) SDL_SetClipRect(target_, nullptr);
    target_ = nullptr;
    Trim();
}

void DrawListRenderer::SetClip(const Rect& clip) {
    if (IsEmpty(clip)) {
        if (clipping_) SDL_RenderSetClipRect(renderer_, nullptr);
        if (clipping_) direct_clip_valid_ = false;
        clipping_ = false;
        return;
    }
    if (clipping_ && clip == clip_) return;
    direct_clip_valid_ = false;
    const int x0 = PixelFloor(clip.x), y0 = PixelFloor(clip.y);
    const int x1 = PixelCeil(clip.x + clip.w), y1 = PixelCeil(clip.y + clip.h);
    const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &r);
    clip_ = clip;
    clipping_ = true;
}

const DrawListRenderer::Texture* DrawListRenderer::SpriteTexture(const std::string& id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) {
        Texture t;
        if (SDL_Surface* image = Decode(id)) {
            t.texture = SDL_CreateTextureFromSurface(renderer_, image);
            t.w = image->w;
            t.h = image->h;
            SDL_FreeSurface(image);
        }
        if (t.texture)
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        else
            Log::Warning("No sprite image \"" + id + "\"");
        it = textures_.emplace(id, t).first;
    }
    return it->second.texture ? &it->second : nullptr;
}

SDL_Surface* DrawListRenderer::Decode(const std::string& id) {
    std::filesystem::path file;
    if (!Content::Resolve("assets/sprites/" + id + ".png", file)) return nullptr;
    return DecodeFile(file.string());
}

SDL_Surface* DrawListRenderer::DecodeFile(const std::string& file) {
    // A small file may claim a huge image: its header is looked at before anything is decoded.
    int w = 0, h = 0;
    if (!AssetCatalog::ReadPngSize(file, w, h) || static_cast<int64_t>(w) * h > kMaxImagePixels) return nullptr;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return image;
}

namespace {
struct DecodeJob {
    const std::vector<std::string>* files;
    std::vector<SDL_Surface*>* images;
    std::atomic<size_t> next;
};
}  // namespace

int DrawListRenderer::DecodeWorker(void* data) {
    auto& job = *static_cast<DecodeJob*>(data);
    for (size_t i = job.next++; i < job.files->size(); i = job.next++)
        if (!(*job.files)[i].empty()) (*job.images)[i] = DecodeFile((*job.files)[i]);
    return 0;
}

void DrawListRenderer::Prefetch(const DrawList& list) {
    // Images seen for the first time are decoded side by side: a scene's first frame (the scenery's
    // large strips, a screen of figures) would otherwise wait for each in turn.
    std::vector<std::string> ids;
    for (const DrawCommand& c : list.commands) {
        if (c.kind != DrawCommand::Kind::Sprite || c.sprite.empty() || missing_.count(c.sprite)) continue;
        const bool known = software_ ? image_sizes_.count(c.sprite) > 0 : textures_.count(c.sprite) > 0;
        if (!known && std::find(ids.begin(), ids.end(), c.sprite) == ids.end()) ids.push_back(c.sprite);
    }
    if (ids.size() < 2) return;
    std::vector<std::string> files(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        std::filesystem::path file;
        if (Content::Resolve("assets/sprites/" + ids[i] + ".png", file)) files[i] = file.string();
    }
    std::vector<SDL_Surface*> images(ids.size(), nullptr);
    const size_t workers =
        kWorkerThreads ? std::min<size_t>({ids.size(), std::max(1u, std::thread::hardware_concurrency()), 8})
                       : 0;  // without threads the loop below decodes them all here
    DecodeJob job{&files, &images, {0}};
    // SDL's own threads: a failed decode leaves its error text in the thread's SDL storage, which only
    // a thread SDL started frees when it ends.
    std::vector<SDL_Thread*> threads;
    for (size_t w = 0; w < workers; ++w)
        if (SDL_Thread* t = SDL_CreateThread(DecodeWorker, "decode", &job)) threads.push_back(t);
    if (threads.empty()) DecodeWorker(&job);
    for (SDL_Thread* t : threads) SDL_WaitThread(t, nullptr);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!images[i]) continue;  // warned about when drawn
        if (software_) {
            AddSource(ids[i], images[i]);
        } else {
            Texture t;
            t.texture = SDL_CreateTextureFromSurface(renderer_, images[i]);
            t.w = images[i]->w;
            t.h = images[i]->h;
            SDL_FreeSurface(images[i]);
            if (!t.texture) continue;
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            textures_.emplace(ids[i], t);
        }
    }
}

void DrawListRenderer::AddSource(const std::string& id, SDL_Surface* image) {
    const size_t bytes = static_cast<size_t>(image->pitch) * image->h;
    sources_[id] = Source{image, bytes, frame_};
    image_sizes_[id] = {image->w, image->h};
    source_bytes_ += bytes;
}

SDL_Surface* DrawListRenderer::SourceImage(const std::string& id) {
    if (auto it = sources_.find(id); it != sources_.end()) {
        it->second.last_used = frame_;
        return it->second.surface;
    }
    if (missing_.count(id)) return nullptr;
    SDL_Surface* image = Decode(id);
    if (!image) {
        Log::Warning("No sprite image \"" + id + "\"");
        missing_.insert(id);
        return nullptr;
    }
    AddSource(id, image);
    return image;
}

bool DrawListRenderer::ImageSize(const std::string& id, int& w, int& h) {
    if (!software_) {
        const Texture* t = SpriteTexture(id);
        if (!t) return false;
        w = t->w;
        h = t->h;
        return true;
    }
    if (auto it = image_sizes_.find(id); it != image_sizes_.end()) {
        w = it->second.first;
        h = it->second.second;
        return true;
    }
    SDL_Surface* image = SourceImage(id);
    if (!image) return false;
    image_sizes_[id] = {image->w, image->h};
    w = image->w;
    h = image->h;
    return true;
}

DrawListRenderer::Sized* DrawListRenderer::SizedImage(const std::string& id, const SDL_Rect& src, int w,
                                                      int h, bool flip, bool tinted) {
    std::string key = id;
    key += '|';
    for (int v : {src.x, src.y, src.w, src.h, w, h, flip ? 1 : 0, tinted ? 1 : 0}) {
        key += std::to_string(v);
        key += ',';
    }
    if (auto it = sized_.find(key); it != sized_.end()) {
        it->second.last_used = frame_;
        return &it->second;
    }
    SDL_Surface* image = SourceImage(id);
    if (!image) return nullptr;
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sized) return nullptr;
    SDL_Rect from = src;
    if (src.w == w && src.h == h) {
        SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(image, &from, sized, nullptr);
    } else {
        SDL_SoftStretchLinear(image, &from, sized, nullptr);
    }
    Sized entry;
    entry.opaque = true;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(sized->pixels) + y * sized->pitch);
        if (flip) std::reverse(row, row + w);
        for (int x = 0; x < w && entry.opaque; ++x) entry.opaque = (row[x] >> 24) == 0xff;
    }
    SDL_SetSurfaceBlendMode(sized, entry.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Run-length coding skips the clear pixels and copies the solid ones in runs; it cannot tint, so a
    // tinted copy is kept apart and stays plain.
    if (!tinted) SDL_SetSurfaceRLE(sized, 1);
    entry.surface = sized;
    entry.bytes = static_cast<size_t>(w) * h * 4;
    entry.last_used = frame_;
    sized_bytes_ += entry.bytes;
    return &sized_.emplace(std::move(key), entry).first->second;
}

void DrawListRenderer::Blit(const std::string& id, const SDL_Rect* src, const SDL_FRect& dst, bool flip,
                            const Color& color) {
    if (software_) {
        // The software renderer scales (and flips) every copy anew through a temporary image, and blends
        // every pixel: far too slow for a screen of sprites. Each image is scaled once to the pixels it
        // covers, run-length coded, and copied straight onto the window.
        if (!BeginDirect()) return;
        const int x0 = PixelFloor(dst.x * scale_x_ + offset_x_);
        const int y0 = PixelFloor(dst.y * scale_y_ + offset_y_);
        const int x1 = PixelFloor((dst.x + dst.w) * scale_x_ + offset_x_);
        const int y1 = PixelFloor((dst.y + dst.h) * scale_y_ + offset_y_);
        const int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) return;
        int iw = 0, ih = 0;
        if (!ImageSize(id, iw, ih)) return;
        const SDL_Rect whole{0, 0, iw, ih};
        const Uint8 r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
        const bool tinted = r != 255 || g != 255 || b != 255 || a != 255;
        Sized* sized = SizedImage(id, src ? *src : whole, w, h, flip, tinted);
        if (!sized) return;
        if (tinted) {
            SDL_SetSurfaceColorMod(sized->surface, r, g, b);
            SDL_SetSurfaceAlphaMod(sized->surface, a);
            SDL_SetSurfaceBlendMode(sized->surface, SDL_BLENDMODE_BLEND);
        }
        SDL_Rect to{x0, y0, w, h};
        SDL_BlitSurface(sized->surface, nullptr, target_, &to);
        return;
    }
    const Texture* t = SpriteTexture(id);
    if (!t) return;
    SDL_SetTextureColorMod(t->texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(t->texture, Byte(color.a));
    if (flip)
        SDL_RenderCopyExF(renderer_, t->texture, src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
    else
        SDL_RenderCopyF(renderer_, t->texture, src, &dst);
}

bool DrawListRenderer::BeginDirect() {
    // What the renderer has queued goes first, so that the painter's order holds.
    SDL_RenderFlush(renderer_);
    if (!target_) {
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        target_ = window ? SDL_GetWindowSurface(window) : nullptr;
        if (!target_) return false;
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
        SDL_RenderGetScale(renderer_, &scale_x_, &scale_y_);
        // The letterboxed view is centred in the window, as the renderer places it.
        offset_x_ = lw > 0 ? std::floor((target_->w - std::floor(lw * scale_x_)) / 2) : 0;
        offset_y_ = lh > 0 ? std::floor((target_->h - std::floor(lh * scale_y_)) / 2) : 0;
        direct_clip_valid_ = false;
    }
    if (!direct_clip_valid_) {
        SDL_Rect view{static_cast<int>(offset_x_), static_cast<int>(offset_y_),
                      target_->w - 2 * static_cast<int>(offset_x_),
                      target_->h - 2 * static_cast<int>(offset_y_)};
        if (clipping_) {
            const SDL_Rect c{PixelFloor(clip_.x * scale_x_ + offset_x_), PixelFloor(clip_.y * scale_y_ + offset_y_),
                             PixelCeil(clip_.w * scale_x_), PixelCeil(clip_.h * scale_y_)};
            SDL_Rect both;
            if (!SDL_IntersectRect(&view, &c, &both)) both = SDL_Rect{0, 0, 0, 0};
            view = both;
        }
        SDL_SetClipRect(target_, &view);
        direct_clip_valid_ = true;
    }
    return true;
}

void DrawListRenderer::DrawSprite(const DrawCommand& c, const SliceData& slice) {
    if (c.sprite.empty() || c.color.a <= 0 || IsEmpty(c.dst)) return;
    if (!c.sliced) {
        Blit(c.sprite, nullptr, ToSdl(c.dst), c.flip_x, c.color);
        return;
    }
    int tw = 0, th = 0;
    if (!ImageSize(c.sprite, tw, th)) return;
    // Nine patches: the corners keep their size (times the slice's scale), the edges stretch one way, the
    // middle both. Borders wider than the box shrink together so the patches never overlap.
    const float sl = slice.borders[0], sb = slice.borders[1], sr = slice.borders[2], st = slice.borders[3];
    const float src_x[4] = {0, sl, tw - sr, static_cast<float>(tw)};
    const float src_y[4] = {0, st, th - sb, static_cast<float>(th)};
    const float scale = slice.scale;
    float dl = sl * scale, dr = sr * scale, dt = st * scale, db = sb * scale;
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
    // Whole pixels, so that neighbouring patches meet without a seam.
    auto snap = [](float v) { return std::round(v); };
    const float dst_x[4] = {snap(c.dst.x), snap(c.dst.x + dl), snap(c.dst.x + c.dst.w - dr),
                            snap(c.dst.x + c.dst.w)};
    const float dst_y[4] = {snap(c.dst.y), snap(c.dst.y + dt), snap(c.dst.y + c.dst.h - db),
                            snap(c.dst.y + c.dst.h)};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int dcol = c.flip_x ? 2 - col : col;
            const SDL_Rect s{PixelOf(src_x[col]), PixelOf(src_y[row]), PixelOf(src_x[col + 1] - src_x[col]),
                             PixelOf(src_y[row + 1] - src_y[row])};
            const SDL_FRect d{dst_x[dcol], dst_y[row], dst_x[dcol + 1] - dst_x[dcol],
                              dst_y[row + 1] - dst_y[row]};
            if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            Blit(c.sprite, &s, d, c.flip_x, c.color);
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

DrawListRenderer::FittedText DrawListRenderer::FitText(const DrawCommand& c, const TextData& text) {
    if (text.text.empty()) return {};
    const float font = std::isfinite(text.font_size) ? std::clamp(text.font_size, 1.0f, kMaxFontPixels) : 1.0f;
    int size = static_cast<int>(std::lround(font));
    const Texture* t = StringTexture(text.text, size);
    if (!t) return {};
    // A line wider than its box is rendered again at the size that fits (the width of a line grows
    // about as its size; a second look mends the rounding).
    for (int look = 0; text.shrink_to_fit && look < 3 && t->w > c.dst.w && c.dst.w >= 1 && size > 1; ++look) {
        const int fits = static_cast<int>(std::floor(static_cast<float>(size) * c.dst.w / static_cast<float>(t->w)));
        size = std::clamp(fits, 1, size - 1);
        t = StringTexture(text.text, size);
        if (!t) return {};
    }
    return {size, t->w, t->h};
}

void DrawListRenderer::DrawText(const DrawCommand& c, const TextData& text) {
    if (text.text.empty() || c.color.a <= 0) return;
    const FittedText fitted = FitText(c, text);
    if (fitted.size == 0) return;
    const Texture* t = StringTexture(text.text, fitted.size);  // cached by the fit
    if (!t) return;
    SDL_SetTextureColorMod(t->texture, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
    SDL_SetTextureAlphaMod(t->texture, Byte(c.color.a));
    const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    const int align = text.align;
    float x = align < 0 ? c.dst.x : align > 0 ? c.dst.x + c.dst.w - w : c.dst.x + (c.dst.w - w) / 2;
    const float y = c.dst.y + (c.dst.h - h) / 2;
    // Whole pixels keep the glyphs sharp.
    const SDL_FRect d{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &d);
}

void DrawListRenderer::Trim() {
    // Decoded images are only needed to make sized copies; past the budget the least recently used go.
    while (source_bytes_ > kSourceBudget && !sources_.empty()) {
        auto oldest = sources_.begin();
        for (auto i = sources_.begin(); i != sources_.end(); ++i)
            if (i->second.last_used < oldest->second.last_used) oldest = i;
        source_bytes_ -= oldest->second.bytes;
        SDL_FreeSurface(oldest->second.surface);
        sources_.erase(oldest);
    }
    // Sized copies not drawn lately go once they take too much room (a sprite whose size is animated
    // leaves one behind for every size it passed through).
    if (sized_bytes_ > kSizedBudget) {
        for (auto it = sized_.begin(); it != sized_.end();) {
            if (it->second.last_used + 1 < frame_) {
                sized_bytes_ -= it->second.bytes;
                SDL_FreeSurface(it->second.surface);
                it = sized_.erase(it);
            } else {
                ++it;
            }
        }
    }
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
