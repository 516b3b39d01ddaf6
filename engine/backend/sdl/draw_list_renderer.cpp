#include "engine/backend/sdl/draw_list_renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "engine/backend/sdl/image_library.h"
#include "engine/backend/sdl/pixel_spans.h"
#include "engine/backend/sdl/png_decode.h"

#include "engine/render/asset_catalog.h"
#include "engine/system/content.h"
#include "engine/system/log.h"
#include "engine/system/threads.h"

namespace engine::sdl {

namespace {

constexpr const char* kFontFile = "assets/fonts/DejaVuSans-Bold.ttf";
constexpr size_t kStringCacheSoftLimit = 256;
constexpr uint64_t kStringIdleFrames = 120;
// Decoded images kept for making sized copies of them at new sizes, the least recently used let go
// past this. A tint needs no copy of its own, so an image is decoded again only when it is drawn at a
// size not seen while its pixels were kept (the window resized, say): memory is the dearer of the two.
constexpr size_t kSourceBudget = size_t{2} << 20;
// An image larger than this (the scenery's strips) keeps its size; its pixels go once its copy is made
// rather than crowd out the small images whose sizes change (a tweened button). A strip that moves by
// a fraction of a pixel takes a second width once, and is decoded again for it.
constexpr size_t kLargestSourceKept = size_t{1} << 20;
constexpr size_t kSizedBudget = size_t{40} << 20;  // sized copies kept while not drawn
// A copy not drawn for this many frames (ten seconds) goes, whatever the room: the last chapter's
// scenery, a menu closed long ago. Made again when it shows again.
constexpr uint64_t kSizedIdleFrames = 600;
// Copies up to this wide are drawn as whole rows: a gold piece is a few spans a row of a few pixels.
constexpr int kBlockWidth = 48;
// Runs of one opaque colour at least this long, in a large copy, are kept as one pixel and drawn as fills.
constexpr uint32_t kFillRun = 64;

Uint8 Byte(float v) {
    if (!(v > 0)) return 0;  // and not a number
    // Rounded half away from zero, as lround does, without its call: exact in double for any float.
    return static_cast<Uint8>(static_cast<double>(std::min(v, 1.0f) * 255.0f) + 0.5);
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

// What owns a decoded picture's pixels when its surface only points at them.
struct DecodedPixels {
    SDL_Surface* loaded = nullptr;
    std::unique_ptr<uint8_t[]> pixels;
    ~DecodedPixels() { SDL_FreeSurface(loaded); }
};

bool PlainSprite(const DrawCommand& c) {
    return c.kind == DrawCommand::Kind::Sprite && !c.sliced && !c.sprite.empty();
}

// Whether SDL's logical scaling leaves bars beside the view: the window's shape is not the view's (as
// SDL tells them apart) or the scale is kept whole.
bool Letterboxed(SDL_Renderer* renderer) {
    int lw = 0, lh = 0, ow = 0, oh = 0;
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    if (lw <= 0 || lh <= 0) return false;
    if (SDL_RenderGetIntegerScale(renderer) || SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || oh <= 0)
        return true;
    return std::fabs(static_cast<float>(lw) / static_cast<float>(lh) -
                     static_cast<float>(ow) / static_cast<float>(oh)) >= 0.0001f;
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
    for (auto& [key, s] : sized_)
        if (s.surface) SDL_FreeSurface(s.surface);
    for (auto& [id, image] : images_) FreeDecoded(image.source);
    if (font_) TTF_CloseFont(font_);
}

void DrawListRenderer::Draw(const DrawList& list) {
    ++frame_;
    // Images that were missing may be here now; the commands that showed nothing for them are the
    // same, so the partial redraw would not find them.
    if (drawn_arrivals_ != Content::Arrivals()) {
        drawn_arrivals_ = Content::Arrivals();
        drawn_valid_ = false;
    }
    target_ = nullptr;  // the window's surface changes when the window is resized
    // The logical view, or the window when no logical size is set.
    view_w_ = view_h_ = 0;
    SDL_RenderGetLogicalSize(renderer_, &view_w_, &view_h_);
    if (view_w_ <= 0 || view_h_ <= 0) SDL_GetRendererOutputSize(renderer_, &view_w_, &view_h_);
    Prefetch(list);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
    clip_set_ = false;
    frame_clipping_ = false;
    covered_ = false;
    plain_window_ = false;
    parts_.clear();
    bool partly = false;
    if (software_ && BeginDirect()) {
        PlanFrame(list);
        partly = Changes(list, parts_);
    } else if (!software_) {
        covered_ = ViewCovered(list);
    }
    drew_whole_ = !partly;
    if (!partly) {
        parts_.clear();
        whole_frame_ = frame_;
        DrawPass(list, nullptr);
    } else {
        // Only where this frame differs from the last: the window's surface still holds the rest.
        for (const SDL_Rect& r : parts_) DrawPass(list, &r);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
    frame_clipping_ = false;
    if (target_) SDL_SetClipRect(target_, nullptr);
    target_ = nullptr;
    hidden_later_.clear();
    Trim();
}

void DrawListRenderer::Fill(const SDL_Rect& r, Uint32 colour) {
    if (!direct_pixels_) {
        SDL_FillRect(target_, &r, colour);
        return;
    }
    // Plain stores: SDL's fill streams past the cache, and the sprites drawn next read these pixels.
    SDL_Rect in;
    const SDL_Rect all{0, 0, target_->w, target_->h};
    if (!SDL_IntersectRect(&r, &all, &in)) return;
    for (int y = in.y; y < in.y + in.h; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(static_cast<Uint8*>(target_->pixels) + static_cast<ptrdiff_t>(y) * target_->pitch) + in.x,
                    in.w, colour);
}

void DrawListRenderer::DrawPass(const DrawList& list, const SDL_Rect* frame) {
    frame_clipping_ = frame != nullptr;
    if (frame) frame_clip_ = *frame;
    clip_set_ = false;
    direct_clip_valid_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (!covered_ && (frame || (plain_window_ && direct_pixels_))) {
        // The window is the view here (no bars): it (or the part of it) is filled with the clear colour.
        if (BeginDirect()) {
            const SDL_Rect whole{0, 0, target_->w, target_->h};
            Fill(frame ? *frame : whole, SDL_MapRGB(target_->format, Byte(list.clear.r), Byte(list.clear.g),
                                                    Byte(list.clear.b)));
        }
    } else if (!covered_ || (!software_ && Letterboxed(renderer_))) {
        // Clearing covers the whole window; the letterbox bars stay black and the view gets the colour.
        // Without bars the view's colour alone covers it, and a view its first pictures cover needs neither.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        if (software_ ? !plain_window_ : Letterboxed(renderer_)) SDL_RenderClear(renderer_);
        int view_w = 0, view_h = 0;
        SDL_RenderGetLogicalSize(renderer_, &view_w, &view_h);
        SDL_SetRenderDrawColor(renderer_, Byte(list.clear.r), Byte(list.clear.g), Byte(list.clear.b), 255);
        if (!covered_ && view_w > 0 && view_h > 0) {
            const SDL_Rect view{0, 0, view_w, view_h};
            SDL_RenderFillRect(renderer_, &view);
        } else if (!covered_) {
            SDL_RenderClear(renderer_);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const bool planned = hidden_later_.size() == list.commands.size();
    const bool placed = frame && rects_.size() == list.commands.size();
    for (size_t n = 0; n < list.commands.size(); ++n) {
        const DrawCommand& c = list.commands[n];
        if (placed && !SDL_HasIntersection(&rects_[n], frame)) continue;
        SetClip(c.clip);
        switch (c.kind) {
            case DrawCommand::Kind::Sprite:
                if (planned && hidden_later_[n] == kPassedBy) break;
                if (planned && direct_pixels_ && PlainSprite(c) && BeginDirect()) {
                    n = DrawSpriteRun(list, n, frame) - 1;
                    break;
                }
                DrawSprite(c, list.SliceOf(c), planned && hidden_later_[n], planned ? static_cast<int>(repeats_[n]) : 1);
                break;
            case DrawCommand::Kind::Rect: {
                if (c.color.a <= 0) break;
                FillRect(c.color, ToSdl(c.dst));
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
                    FillRect(k, sides[i]);
                }
                break;
            }
            case DrawCommand::Kind::Text:
                DrawText(c, list.TextOf(c));
                break;
        }
    }
}

namespace {

// A sprite command as the software renderer draws it: two that are equal land on the same pixels
// with the same copy.
bool SameCopy(const DrawCommand& a, const DrawCommand& b) {
    return a.sprite == b.sprite && a.flip_x == b.flip_x && a.dst == b.dst && a.color == b.color && a.clip == b.clip;
}

size_t CopyHash(const DrawCommand& c) {
    uint64_t h = reinterpret_cast<uintptr_t>(&c.sprite.str()) * 0x9e3779b97f4a7c15ull;
    const auto mix = [&h](float v) { h = (h ^ std::bit_cast<uint32_t>(v)) * 0x100000001b3ull; };
    for (float v : {c.dst.x, c.dst.y, c.dst.w, c.dst.h, c.color.r, c.color.g, c.color.b, c.color.a, c.clip.x,
                    c.clip.y, c.clip.w, c.clip.h})
        mix(v);
    return static_cast<size_t>(h ^ (h >> 29) ^ (c.flip_x ? 1 : 0));
}

}  // namespace

void DrawListRenderer::PlanFrame(const DrawList& list) {
    const size_t n = list.commands.size();
    hidden_later_.assign(n, 0);
    // From the last command back: a copy with an equal one after it is hidden where that one is opaque.
    // Only copies drawn at full alpha hide anything.
    size_t slots = 16;
    while (slots < 2 * n) slots *= 2;
    plan_slots_.assign(slots, 0);
    for (size_t i = n; i-- > 0;) {
        const DrawCommand& c = list.commands[i];
        if (!PlainSprite(c) || Byte(c.color.a) != 255) continue;
        for (size_t slot = CopyHash(c) & (slots - 1);; slot = (slot + 1) & (slots - 1)) {
            const uint32_t held = plan_slots_[slot];
            if (held == 0) {
                plan_slots_[slot] = static_cast<uint32_t>(i + 1);
                break;
            }
            if (SameCopy(list.commands[held - 1], c)) {
                hidden_later_[i] = 1;
                break;
            }
        }
    }
    // Equal untinted copies one right after another (stacked gold): the first draws them all, its
    // translucent pixels blended as many times over, and the rest are passed by.
    repeats_.assign(n, 1);
    for (size_t i = 0; i < n;) {
        const DrawCommand& c = list.commands[i];
        size_t j = i + 1;
        if (PlainSprite(c) && Byte(c.color.r) == 255 && Byte(c.color.g) == 255 && Byte(c.color.b) == 255 &&
            Byte(c.color.a) == 255)
            while (j < n && SameCopy(list.commands[j], c)) ++j;
        if (j - i > 1) {
            repeats_[i] = static_cast<uint32_t>(j - i);
            hidden_later_[i] = hidden_later_[j - 1];  // hidden only by an equal copy after the run
            for (size_t k = i + 1; k < j; ++k) hidden_later_[k] = kPassedBy;
        }
        i = j;
    }
    // The clear shows nowhere when the first copies drawn are opaque and together cover the window.
    if (!direct_pixels_) return;
    const int w = target_->w, h = target_->h;
    std::vector<std::pair<int, int>> rows(static_cast<size_t>(h), {0, 0});  // covered columns per row
    int full_rows = 0;
    for (size_t i = 0; i < n && full_rows < h; ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.kind == DrawCommand::Kind::Sprite && (c.color.a <= 0 || IsEmpty(c.dst))) continue;  // draws nothing
        if (!PlainSprite(c) || !IsEmpty(c.clip) || Byte(c.color.a) != 255) break;
        const Placed at = Place(c.sprite, nullptr, ToSdl(c.dst), c.flip_x);
        if (!at.sized || !at.sized->opaque) break;
        const SDL_Rect& view = target_->clip_rect;
        const int x0 = std::max(at.x, view.x), x1 = std::min(at.x + at.sized->w, view.x + view.w);
        const int y0 = std::max(at.y, view.y), y1 = std::min(at.y + at.sized->h, view.y + view.h);
        if (x0 <= 0 && x1 >= w) {
            // Across the whole width (the scenery behind everything): each row it spans is full.
            for (int y = std::max(y0, 0); y < std::min(y1, h); ++y) {
                auto& [l, r] = rows[static_cast<size_t>(y)];
                if (l <= 0 && r >= w) continue;
                l = x0;
                r = x1;
                ++full_rows;
            }
            continue;
        }
        for (int y = std::max(y0, 0); y < std::min(y1, h) && x0 < x1; ++y) {
            auto& [l, r] = rows[static_cast<size_t>(y)];
            const bool was_full = l <= 0 && r >= w;
            if (l >= r) {
                l = x0;
                r = x1;
            } else if (x0 <= r && x1 >= l) {
                l = std::min(l, x0);
                r = std::max(r, x1);
            } else if (x1 - x0 > r - l) {  // apart: the wider one is kept, never more than was drawn
                l = x0;
                r = x1;
            }
            if (!was_full && l <= 0 && r >= w) ++full_rows;
        }
    }
    covered_ = full_rows == h;
}

bool DrawListRenderer::ViewCovered(const DrawList& list) {
    const float vw = static_cast<float>(view_w_), vh = static_cast<float>(view_h_);
    if (vw <= 0 || vh <= 0) return false;
    // The leading copies that hide all below them, clipped to the view (a few scenery strips).
    constexpr size_t kMostRects = 32;
    std::vector<SDL_FRect>& rects = cover_rects_;
    rects.clear();
    for (const DrawCommand& c : list.commands) {
        if (c.kind == DrawCommand::Kind::Sprite && !c.sprite.empty() && !Shows(c)) continue;  // draws nothing
        if (!PlainSprite(c) || !IsEmpty(c.clip) || Byte(c.color.a) != 255 || rects.size() == kMostRects) break;
        const Texture* t = SpriteTexture(c.sprite);
        if (!t || !t->opaque) break;
        const float x0 = std::max(c.dst.x, 0.0f), x1 = std::min(c.dst.x + c.dst.w, vw);
        const float y0 = std::max(c.dst.y, 0.0f), y1 = std::min(c.dst.y + c.dst.h, vh);
        if (x0 < x1 && y0 < y1) rects.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    if (rects.empty()) return false;
    // Every band between two rect edges must be covered from the left of the view to its right, without
    // a gap (every pixel centre of the window then lies in some copy).
    std::vector<float>& edges = cover_edges_;
    edges.assign({0.0f, vh});
    for (const SDL_FRect& r : rects) {
        edges.push_back(r.y);
        edges.push_back(r.y + r.h);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<float, float>> spans;
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        const float top = edges[e], bottom = edges[e + 1];
        spans.clear();
        for (const SDL_FRect& r : rects)
            if (r.y <= top && r.y + r.h >= bottom) spans.emplace_back(r.x, r.x + r.w);
        std::sort(spans.begin(), spans.end());
        float reach = 0;
        for (const auto& [l, r] : spans) {
            if (l > reach) return false;
            reach = std::max(reach, r);
        }
        if (reach < vw) return false;
    }
    return true;
}

void DrawListRenderer::SetFill(const Color& color) {
    // A fill at full alpha gives its own colour whatever lies below (blending gives the same bits), and
    // the software renderer fills without blending many times faster: the bars of a crowd of zombies.
    const Uint8 a = Byte(color.a);
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), a);
}

void DrawListRenderer::FillRect(const Color& color, const SDL_FRect& r) {
    // An opaque fill on a window that is the view is written straight onto its surface, placed as
    // SDL's software renderer places it (corner and size cut to whole pixels, at least one), within
    // the clip the renderer holds. SDL's fill streams past the cache, which the next sprites read.
    if (Byte(color.a) == 255 && plain_window_ && direct_pixels_ && BeginDirect()) {
        const SDL_Rect at{PixelOf(r.x), PixelOf(r.y), std::max(PixelOf(r.w), 1), std::max(PixelOf(r.h), 1)};
        SDL_Rect clip{0, 0, target_->w, target_->h}, in;
        if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
        if (SDL_IntersectRect(&at, &clip, &in))
            Fill(in, SDL_MapRGBA(target_->format, Byte(color.r), Byte(color.g), Byte(color.b), 255));
        return;
    }
    SetFill(color);
    SDL_RenderFillRectF(renderer_, &r);
}

void DrawListRenderer::SetClip(const Rect& clip) {
    const bool want = !IsEmpty(clip);
    if (clip_set_ && want == clipping_ && (!want || clip == clip_)) return;
    clip_set_ = true;
    direct_clip_valid_ = false;
    clipping_ = want;
    if (want) clip_ = clip;
    SDL_Rect r{0, 0, 0, 0};
    bool any = false;
    if (want) {
        const int x0 = PixelFloor(clip.x), y0 = PixelFloor(clip.y);
        const int x1 = PixelCeil(clip.x + clip.w), y1 = PixelCeil(clip.y + clip.h);
        r = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
        any = true;
    }
    if (frame_clipping_) {
        SDL_Rect both{0, 0, 0, 0};
        if (!any)
            both = frame_clip_;
        else if (!SDL_IntersectRect(&r, &frame_clip_, &both))
            both = SDL_Rect{frame_clip_.x, frame_clip_.y, 0, 0};
        r = both;
        any = true;
    }
    SDL_RenderSetClipRect(renderer_, any ? &r : nullptr);
}

namespace {

bool SameSideData(const DrawList& a, const DrawCommand& x, const DrawList& b, const DrawCommand& y) {
    switch (x.kind) {
        case DrawCommand::Kind::Text: {
            const TextData &p = a.TextOf(x), &q = b.TextOf(y);
            return p.text == q.text && p.font_size == q.font_size && p.align == q.align &&
                   p.shrink_to_fit == q.shrink_to_fit;
        }
        case DrawCommand::Kind::Border: {
            const BorderData &p = a.BorderOf(x), &q = b.BorderOf(y);
            return std::equal(p.widths, p.widths + 4, q.widths) && std::equal(p.colors, p.colors + 4, q.colors);
        }
        case DrawCommand::Kind::Sprite: {
            if (!x.sliced) return true;
            const SliceData &p = a.SliceOf(x), &q = b.SliceOf(y);
            return std::equal(p.borders, p.borders + 4, q.borders) && p.scale == q.scale;
        }
        case DrawCommand::Kind::Rect:
            return true;
    }
    return false;
}

bool SameCommand(const DrawList& a, const DrawCommand& x, const DrawList& b, const DrawCommand& y) {
    return x.kind == y.kind && x.sliced == y.sliced && x.flip_x == y.flip_x && x.dst == y.dst &&
           x.color == y.color && x.sprite == y.sprite && x.clip == y.clip && SameSideData(a, x, b, y);
}

int64_t Area(const SDL_Rect& r) {
    return int64_t{r.w} * r.h;
}

// Two rects that meet are drawn as one, and so are two within a few pixels of each other unless the
// rect around both would draw much that neither holds (a pulsing button just above the scenery strips
// sliding in would add a band of sky as wide as the window).
bool DrawnAsOne(const SDL_Rect& a, const SDL_Rect& b) {
    if (SDL_HasIntersection(&a, &b)) return true;
    constexpr int kGap = 8;
    constexpr int64_t kMostAdded = 64 * 64;
    if (!(a.x - kGap < b.x + b.w && b.x - kGap < a.x + a.w && a.y - kGap < b.y + b.h && b.y - kGap < a.y + a.h))
        return false;
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return Area(both) - Area(a) - Area(b) <= kMostAdded;
}

void AddChanged(std::vector<SDL_Rect>& changed, SDL_Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    for (size_t k = 0; k < changed.size();) {
        if (DrawnAsOne(changed[k], r)) {
            SDL_UnionRect(&changed[k], &r, &r);
            changed.erase(changed.begin() + static_cast<ptrdiff_t>(k));
            k = 0;  // the grown rect may meet one passed over
        } else {
            ++k;
        }
    }
    changed.push_back(r);
}

}  // namespace

namespace {
constexpr SDL_Rect kRectNotFound{0, 0, -1, -1};
}  // namespace

SDL_Rect DrawListRenderer::CommandRect(const DrawList& list, const DrawCommand& c) {
    // Every pixel the command may write, with a pixel to spare for rounding; the window is the view.
    Rect d = c.dst;
    if (c.kind == DrawCommand::Kind::Text) {
        SDL_FRect at{};
        if (!PlaceText(c, list.TextOf(c), at)) return SDL_Rect{0, 0, 0, 0};
        d = Rect{at.x, at.y, at.w, at.h};
    }
    const int x0 = std::max(PixelFloor(d.x) - 1, 0), y0 = std::max(PixelFloor(d.y) - 1, 0);
    const int x1 = std::min(PixelCeil(d.x + d.w) + 1, target_->w), y1 = std::min(PixelCeil(d.y + d.h) + 1, target_->h);
    if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool DrawListRenderer::Changes(const DrawList& list, std::vector<SDL_Rect>& changed) {
    // Only where the window shows the view pixel for pixel, on our own loops; else every frame is drawn
    // whole, as is the first one and one after the window changed.
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    const bool plain = direct_pixels_ && scale_x_ == 1 && scale_y_ == 1 && offset_x_ == 0 && offset_y_ == 0 &&
                       lw == target_->w && lh == target_->h;
    plain_window_ = plain;
    rects_.clear();
    if (!plain) {
        drawn_valid_ = false;
        return false;
    }
    // Where each command writes is found when it is needed: a crowd on the move is drawn whole after
    // a few hundred comparisons, and the next frame asks only for the commands that differ.
    rects_.assign(list.commands.size(), kRectNotFound);
    const auto now_rect = [&](size_t i) -> const SDL_Rect& {
        if (rects_[i].w < 0) rects_[i] = CommandRect(list, list.commands[i]);
        return rects_[i];
    };
    const auto drawn_rect = [&](size_t i) -> const SDL_Rect& {
        if (drawn_rects_[i].w < 0) drawn_rects_[i] = CommandRect(drawn_, drawn_.commands[i]);
        return drawn_rects_[i];
    };
    const bool comparable = drawn_valid_ && drawn_target_ == target_ && drawn_w_ == target_->w &&
                            drawn_h_ == target_->h && drawn_.clear == list.clear;
    // What this frame's drawing leaves is what the next one is compared with.
    const auto remember = [&] {
        drawn_ = list;
        drawn_rects_ = rects_;
        drawn_valid_ = true;
        drawn_target_ = target_;
        drawn_w_ = target_->w;
        drawn_h_ = target_->h;
    };
    if (!comparable) {
        remember();
        return false;
    }
    // A pixel outside every rect of a command that differs (by place in the list) is written by the
    // same commands in the same order as before: it keeps its colour.
    // A crowd on the move changes everywhere: past this many changed commands the frame is drawn whole
    // without gathering their rects.
    constexpr size_t kMostChanges = 256;
    const size_t both = std::min(drawn_.commands.size(), list.commands.size());
    size_t changes = std::max(drawn_.commands.size(), list.commands.size()) - both;
    for (size_t i = 0; i < both && changes <= kMostChanges; ++i) {
        if (SameCommand(drawn_, drawn_.commands[i], list, list.commands[i])) continue;
        ++changes;
        AddChanged(changed, drawn_rect(i));
        AddChanged(changed, now_rect(i));
    }
    if (changes > kMostChanges) {
        remember();
        return false;
    }
    for (size_t i = both; i < drawn_.commands.size(); ++i) AddChanged(changed, drawn_rect(i));
    for (size_t i = both; i < list.commands.size(); ++i) AddChanged(changed, now_rect(i));
    // In many pieces the whole frame is cheaper than the walks. A few pieces cost their pixels, and
    // cover different pixels (pieces that meet are merged), so up to most of the window they are cheaper than
    // the whole: the scenery sliding in at the start of a level leaves the sky and the HUD above it.
    constexpr size_t kMostPieces = 8;
    int64_t area = 0;
    for (const SDL_Rect& r : changed) area += Area(r);
    const bool partly = changed.size() <= kMostPieces && 4 * area <= 3 * int64_t{target_->w} * target_->h;
    // A frame drawn in parts passes by the commands that meet none of them.
    if (partly)
        for (size_t i = 0; i < list.commands.size(); ++i) now_rect(i);
    remember();
    return partly;
}

const DrawListRenderer::Texture* DrawListRenderer::SpriteTexture(SpriteName id) {
    if (!TextureKnown(&id.str())) {
        Texture t;
        Image& image = images_[&id.str()];
        ++image.decodes;
        if (SDL_Surface* decoded = Decode(id)) t = MakeTexture(decoded);
        if (!t.texture) {
            NoteMissing(image, id.str());
            t.missed_at = image.missed_at;
        }
        textures_.insert_or_assign(&id.str(), t);
    }
    const Texture& t = textures_.find(&id.str())->second;
    return t.texture ? &t : nullptr;
}

DrawListRenderer::Texture DrawListRenderer::MakeTexture(SDL_Surface* decoded) {
    Texture t;
    t.texture = SDL_CreateTextureFromSurface(renderer_, decoded);
    t.w = decoded->w;
    t.h = decoded->h;
    // Looked at once, here: scenery and backdrops are opaque, and drawing them without blending spares
    // the GPU reading back every pixel they cover (on a phone's software WebGL, most of the frame).
    if (decoded->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(decoded)) {
        t.opaque = true;
        for (int y = 0; y < decoded->h && t.opaque; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(decoded->pixels) +
                                                                static_cast<ptrdiff_t>(y) * decoded->pitch);
            uint32_t all = 0xff000000u;
            for (int x = 0; x < decoded->w; ++x) all &= row[x];
            t.opaque = (all & 0xff000000u) == 0xff000000u;
        }
    }
    FreeDecoded(decoded);
    if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return t;
}

bool DrawListRenderer::TextureKnown(const std::string* id) {
    const auto it = textures_.find(id);
    if (it == textures_.end()) return false;
    if (it->second.texture || it->second.missed_at == Content::Arrivals()) return true;
    textures_.erase(it);
    return false;
}

bool DrawListRenderer::MissingNow(Image& image) {
    if (image.missing && image.missed_at != Content::Arrivals()) image.missing = false;
    return image.missing;
}

void DrawListRenderer::NoteMissing(Image& image, const std::string& id) {
    image.missing = true;
    image.missed_at = Content::Arrivals();
    // One still on its way is no fault; one that is not coming is warned about once.
    if (image.warned || Content::Awaited(Content::SpriteFile(id))) return;
    image.warned = true;
    Log::Warning("No sprite image \"" + id + "\"");
}

SDL_Surface* DrawListRenderer::Decode(const std::string& id) {
    std::filesystem::path file;
    if (!Content::Resolve(Content::SpriteFile(id), file)) return nullptr;
    return DecodeFile(file.string());
}

SDL_Surface* DrawListRenderer::DecodeFile(const std::string& file) {
    // A small file may claim a huge image: its header is looked at before anything is decoded.
    int w = 0, h = 0;
    if (!AssetCatalog::ReadPngSize(file, w, h) || static_cast<int64_t>(w) * h > kMaxImagePixels) return nullptr;
    // The game's own pictures go through our reader; an ARGB surface over its pixels owns them.
    ArgbPixels fast;
    if (ReadRgbaPng(file, kMaxImagePixels, fast)) {
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(fast.pixels.get(), fast.w, fast.h, 32, fast.w * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
        if (view) {
            view->userdata = new DecodedPixels{nullptr, std::move(fast.pixels)};
            return view;
        }
    }
    const ImageLibrary* images = Images();
    SDL_Surface* loaded = images ? images->Load(file.c_str()) : nullptr;
    if (!loaded) return nullptr;
    if (loaded->format->format == SDL_PIXELFORMAT_ARGB8888) return loaded;
    if (loaded->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(loaded)) {
        // PNGs with alpha load as RGBA bytes: red and blue swap in place, and an ARGB surface over the
        // same pixels owns the loaded one, so the decode needs no second image's worth of memory.
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(loaded->pixels, loaded->w, loaded->h, 32, loaded->pitch,
                                                               SDL_PIXELFORMAT_ARGB8888);
        if (view) {
            for (int y = 0; y < loaded->h; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(loaded->pixels) + y * loaded->pitch);
                for (int x = 0; x < loaded->w; ++x) {
                    const Uint32 p = row[x];
                    row[x] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
                }
            }
            view->userdata = new DecodedPixels{loaded, nullptr};
            return view;
        }
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return image;
}

void DrawListRenderer::FreeDecoded(SDL_Surface* image) {
    if (!image) return;
    delete static_cast<DecodedPixels*>(image->userdata);
    SDL_FreeSurface(image);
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

bool DrawListRenderer::Shows(const DrawCommand& c) const {
    // A sprite wholly outside the view (or its clip) or fully faded shows no pixel: its image need not
    // be loaded for it. The logical view is the window when no logical size is set.
    if (c.kind != DrawCommand::Kind::Sprite || c.sprite.empty() || c.color.a <= 0 || IsEmpty(c.dst)) return false;
    const int view_w = view_w_, view_h = view_h_;
    const auto meets = [](const Rect& a, float x, float y, float w, float h) {
        return a.x < x + w && x < a.x + a.w && a.y < y + h && y < a.y + a.h;
    };
    if (!meets(c.dst, 0, 0, static_cast<float>(view_w), static_cast<float>(view_h))) return false;
    return IsEmpty(c.clip) || meets(c.dst, c.clip.x, c.clip.y, c.clip.w, c.clip.h);
}

void DrawListRenderer::Prefetch(const DrawList& list) {
    // Images seen for the first time are decoded side by side: a scene's first frame (the scenery's
    // large strips, a screen of figures) would otherwise wait for each in turn. Images that show no
    // pixel in this frame wait until they do.
    std::vector<const std::string*> ids;
    for (const DrawCommand& c : list.commands) {
        if (!Shows(c)) continue;
        const std::string* id = &c.sprite.str();
        if (software_) {
            auto it = images_.find(id);
            if (it != images_.end() && (it->second.known || MissingNow(it->second))) continue;
        } else if (TextureKnown(id)) {
            continue;
        }
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    if (ids.size() < 2) return;
    std::vector<std::string> files(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        std::filesystem::path file;
        if (Content::Resolve(Content::SpriteFile(*ids[i]), file)) files[i] = file.string();
    }
    std::vector<SDL_Surface*> decoded(ids.size(), nullptr);
    const size_t workers =
        kWorkerThreads ? std::min<size_t>({ids.size(), std::max(1u, std::thread::hardware_concurrency()), 8})
                       : 0;  // without threads the loop below decodes them all here
    DecodeJob job{&files, &decoded, {0}};
    // SDL's own threads: a failed decode leaves its error text in the thread's SDL storage, which only
    // a thread SDL started frees when it ends.
    std::vector<SDL_Thread*> threads;
    for (size_t w = 0; w < workers; ++w)
        if (SDL_Thread* t = SDL_CreateThread(DecodeWorker, "decode", &job)) threads.push_back(t);
    if (threads.empty()) DecodeWorker(&job);
    for (SDL_Thread* t : threads) SDL_WaitThread(t, nullptr);
    for (size_t i = 0; i < ids.size(); ++i) {
        Image& image = images_[ids[i]];
        ++image.decodes;
        if (!decoded[i]) {
            NoteMissing(image, *ids[i]);
            if (!software_) textures_.insert_or_assign(ids[i], Texture{nullptr, 0, 0, false, image.missed_at});
            continue;
        }
        if (software_) {
            AddSource(image, decoded[i]);
        } else {
            Texture t = MakeTexture(decoded[i]);
            if (!t.texture) {
                NoteMissing(image, *ids[i]);
                t.missed_at = image.missed_at;
            }
            textures_.insert_or_assign(ids[i], t);
        }
    }
}

int DrawListRenderer::Decodes(SpriteName id) const {
    const auto it = images_.find(&id.str());
    return it == images_.end() ? 0 : it->second.decodes;
}

int DrawListRenderer::MostDecodes() const {
    int most = 0;
    for (const auto& [id, image] : images_) most = std::max(most, image.decodes);
    return most;
}

void DrawListRenderer::AddSource(Image& image, SDL_Surface* decoded) {
    image.source = decoded;
    image.bytes = static_cast<size_t>(decoded->pitch) * decoded->h;
    image.last_used = frame_;
    image.w = decoded->w;
    image.h = decoded->h;
    image.known = true;
    source_bytes_ += image.bytes;
}

void DrawListRenderer::DropSource(Image& image) {
    source_bytes_ -= image.bytes;
    FreeDecoded(image.source);
    image.source = nullptr;
    image.bytes = 0;
}

SDL_Surface* DrawListRenderer::SourceImage(SpriteName id) {
    Image& image = images_[&id.str()];
    if (image.source) {
        image.last_used = frame_;
        return image.source;
    }
    if (MissingNow(image)) return nullptr;
    ++image.decodes;
    SDL_Surface* decoded = Decode(id);
    if (!decoded) {
        NoteMissing(image, id.str());
        return nullptr;
    }
    AddSource(image, decoded);
    return decoded;
}

bool DrawListRenderer::ImageSize(SpriteName id, int& w, int& h) {
    if (!software_) {
        const Texture* t = SpriteTexture(id);
        if (!t) return false;
        w = t->w;
        h = t->h;
        return true;
    }
    if (auto it = images_.find(&id.str()); it != images_.end() && it->second.known) {
        w = it->second.w;
        h = it->second.h;
        return true;
    }
    if (!SourceImage(id)) return false;
    const Image& image = images_[&id.str()];
    w = image.w;
    h = image.h;
    return true;
}

size_t DrawListRenderer::SizedHash::operator()(const SizedKey& k) const {
    uint64_t h = reinterpret_cast<uintptr_t>(k.id) * 0x9e3779b97f4a7c15ull;
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.flip ? 1 : 0})
        h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
    return static_cast<size_t>(h ^ (h >> 31));
}

DrawListRenderer::Sized* DrawListRenderer::SizedImage(SpriteName id, const SDL_Rect& src, int w, int h,
                                                      bool flip) {
    const SizedKey key{&id.str(), src.x, src.y, src.w, src.h, w, h, flip};
    // The copies of this frame's few sprites (a crowd's walk and its gold's turn) are found without the
    // table's buckets.
    Recent& recent = recent_[SizedHash{}(key) % recent_.size()];
    if (recent.sized && recent.key == key) {
        recent.sized->last_used = frame_;
        return recent.sized;
    }
    if (auto it = sized_.find(key); it != sized_.end()) {
        it->second.last_used = frame_;
        recent = {key, &it->second};
        return recent.sized;
    }
    // Far larger than any screen: a number from content, not art to draw.
    if (static_cast<int64_t>(w) * h > kMaxImagePixels) return nullptr;
    SDL_Surface* image = SourceImage(id);
    if (!image) return nullptr;
    // A picture of one colour (the boss level's veil) stretched over the window is that colour in every
    // pixel: its copy keeps one row, shared by every row's spans, instead of a window of equal pixels.
    uint32_t colour = 0;
    if (direct_pixels_ && w > kBlockWidth && OneColour(image, src, colour))
        return Keep(key, recent, OneColourCopy(colour, w, h));
    Sized entry;
    // Where our loops draw, the copy is made in the pixels it keeps, packed afterwards in place: an
    // opaque copy (the sky) needs no second buffer.
    if (direct_pixels_) entry.pixels.resize(static_cast<size_t>(w) * h);
    SDL_Surface* sized = direct_pixels_ ? SDL_CreateRGBSurfaceWithFormatFrom(entry.pixels.data(), w, h, 32, w * 4,
                                                                             SDL_PIXELFORMAT_ARGB8888)
                                        : SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sized) return nullptr;
    SDL_Rect from = src;
    if (src.w == w && src.h == h) {
        SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(image, &from, sized, nullptr);
    } else {
        SDL_SoftStretchLinear(image, &from, sized, nullptr);
    }
    entry.of_large = images_[&id.str()].bytes > kLargestSourceKept;
    if (image->w == src.w && image->h == src.h && entry.of_large) DropSource(images_[&id.str()]);
    entry.opaque = true;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(sized->pixels) + y * sized->pitch);
        if (flip) std::reverse(row, row + w);
        for (int x = 0; x < w && entry.opaque; ++x) entry.opaque = (row[x] >> 24) == 0xff;
        AddSpans(entry.shown, row, w, [](uint32_t alpha) { return alpha != 0; });
        AddSpans(entry.edges, row, w, [](uint32_t alpha) { return alpha != 0 && alpha != 255; });
    }
    for (Spans* spans : {&entry.shown, &entry.edges}) spans->rows.push_back(static_cast<uint32_t>(spans->spans.size()));
    entry.w = w;
    entry.h = h;
    if (direct_pixels_) {
        // Our loops read only the pixels in spans: those are kept, packed, and the clear rest let go.
        // Spans come in reading order, so each lands at or before where it lies in the full copy.
        SDL_FreeSurface(sized);
        // A small copy (a gold piece) is also kept whole: its rows blend faster than its spans walk.
        if (w <= kBlockWidth) {
            entry.block.assign(entry.pixels.begin(), entry.pixels.end());
            entry.shown_bits.assign(static_cast<size_t>(h), 0);
            entry.solid_bits.assign(static_cast<size_t>(h), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint32_t alpha = entry.block[static_cast<size_t>(y) * w + x] >> 24;
                    if (alpha) entry.shown_bits[static_cast<size_t>(y)] |= uint64_t{1} << x;
                    if (alpha == 255) entry.solid_bits[static_cast<size_t>(y)] |= uint64_t{1} << x;
                }
        }
        // A large copy (scenery) keeps each long run of one opaque colour as that one pixel: the sky is
        // rows of one colour, and much of the ground is too.
        const bool fills = static_cast<size_t>(w) * static_cast<size_t>(h) * 4 > kLargestSourceKept;
        Spans laid;
        laid.spans.reserve(entry.shown.spans.size());
        uint32_t kept = 0;
        for (int y = 0; y < h; ++y) {
            const uint32_t row = static_cast<uint32_t>(y) * static_cast<uint32_t>(w);
            const uint32_t first = static_cast<uint32_t>(laid.spans.size());
            laid.rows.push_back(first);
            for (uint32_t k = entry.shown.rows[static_cast<size_t>(y)]; k < entry.shown.rows[static_cast<size_t>(y) + 1];
                 ++k) {
                const Span& span = entry.shown.spans[k];
                const uint32_t* p = &entry.pixels[row + span.x];  // not yet overwritten: kept stays behind
                const auto lay = [&](uint32_t at, uint32_t count, bool fill) {
                    if (count == 0) return;
                    Span piece{span.x + at, count, kept, span.opaque, fill};
                    if (fill) {
                        piece.opaque = true;
                        entry.pixels[kept++] = p[at];
                    } else {
                        if (fills && !span.opaque)
                            piece.opaque = std::all_of(p + at, p + at + count,
                                                       [](uint32_t v) { return (v >> 24) == 255; });
                        if (kept != row + span.x + at)
                            std::memmove(&entry.pixels[kept], p + at, count * sizeof(uint32_t));
                        kept += count;
                    }
                    laid.spans.push_back(piece);
                };
                uint32_t plain = 0;  // where the piece not yet laid starts
                for (uint32_t i = 0; fills && i < span.count;) {
                    uint32_t run = i + 1;
                    while (run < span.count && p[run] == p[i]) ++run;
                    if (run - i >= kFillRun && (p[i] >> 24) == 255) {
                        lay(plain, i - plain, false);
                        lay(i, run - i, true);
                        plain = run;
                    }
                    i = run;
                }
                lay(plain, span.count - plain, false);
            }
            const uint32_t end = static_cast<uint32_t>(laid.spans.size());
            // An edge lies inside one shown span (both bridge the same short clear gaps), and never in a
            // fill, whose pixels are opaque and more than any gap bridged.
            uint32_t k = first;
            for (uint32_t e = entry.edges.rows[static_cast<size_t>(y)]; e < entry.edges.rows[static_cast<size_t>(y) + 1];
                 ++e) {
                Span& edge = entry.edges.spans[e];
                while (k + 1 < end && laid.spans[k].x + laid.spans[k].count <= edge.x) ++k;
                edge.offset = laid.spans[k].offset + (edge.x - laid.spans[k].x);
            }
        }
        laid.rows.push_back(static_cast<uint32_t>(laid.spans.size()));
        entry.shown = std::move(laid);
        entry.pixels.resize(kept);
        AddSolidRuns(entry);
        // Mostly clear images (a figure in its frame) give the clear rest back.
        if (kept < entry.pixels.capacity() / 8 * 7) entry.pixels.shrink_to_fit();
    } else {
        SDL_SetSurfaceBlendMode(sized, entry.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        entry.surface = sized;
    }
    return Keep(key, recent, std::move(entry));
}

DrawListRenderer::Sized* DrawListRenderer::Keep(const SizedKey& key, Recent& recent, Sized entry) {
    entry.bytes =
        (entry.surface ? static_cast<size_t>(entry.w) * entry.h * 4 : (entry.pixels.size() + entry.block.size()) * 4) +
        (entry.shown.spans.size() + entry.edges.spans.size() + entry.solid.spans.size()) * sizeof(Span);
    entry.last_used = frame_;
    sized_bytes_ += entry.bytes;
    recent = {key, &sized_.emplace(key, std::move(entry)).first->second};
    return recent.sized;
}

bool DrawListRenderer::OneColour(SDL_Surface* image, const SDL_Rect& src, uint32_t& colour) {
    // Only where the copy would hold the source's own pixel values: the same format, nothing mixed in.
    if (image->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(image)) return false;
    if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > image->w || src.y + src.h > image->h)
        return false;
    const auto* pixels = static_cast<const Uint8*>(image->pixels);
    colour = reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(src.y) * image->pitch)[src.x];
    for (int y = src.y; y < src.y + src.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * image->pitch);
        if (!std::all_of(row + src.x, row + src.x + src.w, [&](uint32_t p) { return p == colour; })) return false;
    }
    return true;
}

DrawListRenderer::Sized DrawListRenderer::OneColourCopy(uint32_t colour, int w, int h) {
    Sized entry;
    entry.w = w;
    entry.h = h;
    const uint32_t alpha = colour >> 24;
    entry.opaque = alpha == 255;
    entry.pixels.assign(static_cast<size_t>(w), colour);
    const Span row{0, static_cast<uint32_t>(w), 0, entry.opaque};
    for (int y = 0; y < h; ++y) {
        entry.shown.rows.push_back(static_cast<uint32_t>(entry.shown.spans.size()));
        entry.edges.rows.push_back(static_cast<uint32_t>(entry.edges.spans.size()));
        if (alpha != 0) entry.shown.spans.push_back(row);
        if (alpha != 0 && alpha != 255) entry.edges.spans.push_back(row);
    }
    for (Spans* spans : {&entry.shown, &entry.edges}) spans->rows.push_back(static_cast<uint32_t>(spans->spans.size()));
    AddSolidRuns(entry);
    return entry;
}

template <class Wanted>
void DrawListRenderer::AddSpans(Spans& out, const uint32_t* row, int w, Wanted wanted) {
    // Gaps shorter than this are drawn through: the blend leaves a clear pixel as it was, and sets
    // up no new span for it.
    constexpr int kBridge = 8;
    out.rows.push_back(static_cast<uint32_t>(out.spans.size()));
    const size_t first = out.spans.size();
    for (int x = 0; x < w;) {
        if (!wanted(row[x] >> 24)) {
            ++x;
            continue;
        }
        int end = x + 1;
        while (end < w && wanted(row[end] >> 24)) ++end;
        if (out.spans.size() > first && x - static_cast<int>(out.spans.back().x + out.spans.back().count) < kBridge)
            out.spans.back().count = static_cast<uint32_t>(end) - out.spans.back().x;
        else
            out.spans.push_back({static_cast<uint32_t>(x), static_cast<uint32_t>(end - x), false});
        x = end;
    }
    for (size_t k = first; k < out.spans.size(); ++k) {
        Span& span = out.spans[k];
        span.opaque = std::all_of(row + span.x, row + span.x + span.count, [](uint32_t p) { return (p >> 24) == 255; });
    }
}

void DrawListRenderer::AddSolidRuns(Sized& sized) {
    // A figure's inside is mostly opaque between soft edges: its long opaque runs are what hides the
    // copies under it. Short ones are not worth the bookkeeping.
    constexpr uint32_t kLongRun = 8;
    const uint32_t* pixels = sized.pixels.data();
    Spans& solid = sized.solid;
    const Spans& shown = sized.shown;
    for (size_t y = 0; y + 1 < shown.rows.size(); ++y) {
        solid.rows.push_back(static_cast<uint32_t>(solid.spans.size()));
        for (uint32_t k = shown.rows[y]; k < shown.rows[y + 1]; ++k) {
            const Span& span = shown.spans[k];
            if (span.fill) {
                if (span.count >= kLongRun) solid.spans.push_back(span);
                continue;
            }
            for (uint32_t i = 0; i < span.count;) {
                if ((pixels[span.offset + i] >> 24) != 255) {
                    ++i;
                    continue;
                }
                uint32_t end = i + 1;
                while (end < span.count && (pixels[span.offset + end] >> 24) == 255) ++end;
                if (end - i >= kLongRun) solid.spans.push_back({span.x + i, end - i, span.offset + i, true});
                i = end;
            }
        }
    }
    solid.rows.push_back(static_cast<uint32_t>(solid.spans.size()));
}

DrawListRenderer::Placed DrawListRenderer::Place(SpriteName id, const SDL_Rect* src, const SDL_FRect& dst,
                                                 bool flip) {
    Placed at;
    const int x0 = PixelFloor(dst.x * scale_x_ + offset_x_);
    const int y0 = PixelFloor(dst.y * scale_y_ + offset_y_);
    const int x1 = PixelFloor((dst.x + dst.w) * scale_x_ + offset_x_);
    const int y1 = PixelFloor((dst.y + dst.h) * scale_y_ + offset_y_);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return at;
    int iw = 0, ih = 0;
    if (!ImageSize(id, iw, ih)) return at;
    const SDL_Rect whole{0, 0, iw, ih};
    at.sized = SizedImage(id, src ? *src : whole, w, h, flip);
    at.x = x0;
    at.y = y0;
    return at;
}

void DrawListRenderer::CopySpans(const Placed& at, const SDL_Rect& clip, const Color& color, bool hidden_later,
                                 int repeats, const uint16_t* rows) {
    const Sized& sized = *at.sized;
    const int cx0 = std::max(clip.x, at.x), cx1 = std::min(clip.x + clip.w, at.x + sized.w);
    const int cy0 = std::max(clip.y, at.y), cy1 = std::min(clip.y + clip.h, at.y + sized.h);
    if (cx0 >= cx1 || cy0 >= cy1) return;
    const Tint tint{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    auto* target_pixels = static_cast<Uint8*>(target_->pixels);
    if (Whole(sized, tinted, hidden_later, repeats)) {
        auto* out = reinterpret_cast<uint32_t*>(target_pixels + static_cast<ptrdiff_t>(cy0) * target_->pitch) + cx0;
        const uint32_t* from = sized.block.data() + static_cast<size_t>(cy0 - at.y) * sized.w + (cx0 - at.x);
        if (rows)
            BlendRows(out, target_->pitch / 4, from, sized.w, rows, cy1 - cy0);
        else
            BlendBlock(out, target_->pitch / 4, from, sized.w, cx1 - cx0, cy1 - cy0);
        return;
    }
    const uint32_t* packed = sized.pixels.data();
    for (int y = cy0; y < cy1; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(target_pixels + static_cast<ptrdiff_t>(y) * target_->pitch);
        const size_t row = static_cast<size_t>(y - at.y);
        // A copy an equal one drawn later at full alpha overwrites needs only what shows through it.
        const Spans& spans = hidden_later ? sized.edges : sized.shown;
        for (uint32_t k = spans.rows[row]; k < spans.rows[row + 1]; ++k) {
            const Span& span = spans.spans[k];
            const int a = std::max(at.x + static_cast<int>(span.x), cx0);
            const int b = std::min(at.x + static_cast<int>(span.x + span.count), cx1);
            if (a >= b) continue;
            uint32_t* d = out + a;
            if (span.fill) {
                if (tinted)
                    TintFill(d, packed[span.offset], b - a, tint);
                else
                    FillSpan(d, packed[span.offset], b - a);
                continue;
            }
            const uint32_t* s = packed + span.offset + (a - at.x - static_cast<int>(span.x));
            if (tinted)
                TintSpan(d, s, b - a, tint);
            else if (span.opaque)
                std::memcpy(d, s, static_cast<size_t>(b - a) * sizeof(uint32_t));
            else if (repeats > 1)
                BlendSpanRepeat(d, s, b - a, repeats);
            else
                BlendSpan(d, s, b - a);
        }
    }
}

bool DrawListRenderer::Whole(const Sized& sized, bool tinted, bool hidden_later, int repeats) {
    return !sized.block.empty() && !tinted && !hidden_later && repeats == 1;
}

namespace {

// A window row's columns that later copies' opaque pixels cover, one bit each.
struct CoveredRow {
    uint64_t* words;

    bool Covered(int x) const { return (words[x >> 6] >> (x & 63)) & 1; }
    // The first column of [x, b) not covered, or b.
    int FirstOpen(int x, int b) const {
        for (; x < b; x = (x | 63) + 1)
            if (const uint64_t open = ~words[x >> 6] >> (x & 63)) return std::min(b, x + std::countr_zero(open));
        return b;
    }
    // The first column of [x, b) covered, or b.
    int FirstCovered(int x, int b) const {
        for (; x < b; x = (x | 63) + 1)
            if (const uint64_t covered = words[x >> 6] >> (x & 63)) return std::min(b, x + std::countr_zero(covered));
        return b;
    }
    // From `a` on, the next stretch [first, last] of [a, b) to draw: it starts and ends at a column not
    // covered and takes in covered gaps narrower than kBridge, which cost less to draw than another
    // piece. False when every column left is covered. (The sky behind the hills: a row of it is no
    // longer drawn from its first open column to its last, under every solid stretch between.)
    static constexpr int kBridge = 64;
    bool NextOpen(int a, int b, int& first, int& last) const {
        first = FirstOpen(a, b);
        if (first >= b) return false;
        for (int x = first;;) {
            const int covered = FirstCovered(x, b);
            const int open = covered < b ? FirstOpen(covered, b) : b;
            if (open >= b || open - covered >= kBridge) {
                last = covered - 1;
                return true;
            }
            x = open;
        }
    }
    void Cover(int a, int b) {
        for (int x = a; x < b;) {
            const int end = std::min(b, (x | 63) + 1);
            const int n = end - x;
            words[x >> 6] |= (n == 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1)) << (x & 63);
            x = end;
        }
    }
};

}  // namespace

size_t DrawListRenderer::DrawSpriteRun(const DrawList& list, size_t first, const SDL_Rect* frame) {
    // Plain sprites one after another (the crowd and its gold). From the front one back, each copy
    // notes what of it no later copy's opaque pixel covers (kept in covered_bits_), and only that is
    // drawn: per span, its stretches of such columns (per row for small copies drawn whole, from its
    // first to its last such column).
    // A covered pixel drawn anyway would do no harm, since the later copy overwrites it.
    size_t end = first;
    while (end < list.commands.size() && PlainSprite(list.commands[end])) ++end;
    const bool placed = frame && rects_.size() == list.commands.size();
    run_.assign(end - first, RunCopy{});
    run_rows_.clear();
    run_pieces_.clear();
    const size_t words = static_cast<size_t>(target_->w) / 64 + 2;  // one spare word: reads past the last
    // Only the rows the last run wrote are cleared: a frame of few changes has many short runs.
    if (covered_bits_.size() != words * static_cast<size_t>(target_->h)) {
        covered_bits_.assign(words * static_cast<size_t>(target_->h), 0);
    } else if (covered_lo_ < covered_hi_) {
        std::fill(covered_bits_.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(covered_lo_) * words),
                  covered_bits_.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(covered_hi_) * words), 0);
    }
    covered_lo_ = target_->h;
    covered_hi_ = 0;
    auto* target_pixels = static_cast<Uint8*>(target_->pixels);
    for (size_t n = end; n-- > first;) {
        const DrawCommand& c = list.commands[n];
        if (hidden_later_[n] == kPassedBy || (placed && !SDL_HasIntersection(&rects_[n], frame)) || !Shows(c))
            continue;
        SetClip(c.clip);
        if (!BeginDirect()) continue;
        RunCopy& copy = run_[n - first];
        copy.at = Place(c.sprite, nullptr, ToSdl(c.dst), c.flip_x);
        if (!copy.at.sized) continue;
        copy.clip = target_->clip_rect;
        const Sized& sized = *copy.at.sized;
        if (sized.surface) continue;  // made for a window of another layout: SDL draws it
        const bool tinted = Byte(c.color.r) != 255 || Byte(c.color.g) != 255 || Byte(c.color.b) != 255 ||
                            Byte(c.color.a) != 255;
        const bool hidden = hidden_later_[n] != 0;
        const int cx0 = std::max(copy.clip.x, copy.at.x), cx1 = std::min(copy.clip.x + copy.clip.w, copy.at.x + sized.w);
        const int cy0 = std::max(copy.clip.y, copy.at.y), cy1 = std::min(copy.clip.y + copy.clip.h, copy.at.y + sized.h);
        if (cx0 >= cx1 || cy0 >= cy1) continue;
        covered_lo_ = std::min(covered_lo_, cy0);
        covered_hi_ = std::max(covered_hi_, cy1);
        if (Whole(sized, tinted, hidden, static_cast<int>(repeats_[n]))) {
            copy.rows = static_cast<uint32_t>(run_rows_.size()) + 1;
            const int from = cx0 - copy.at.x, width = cx1 - cx0;
            const uint64_t in_clip = width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
            const size_t word = static_cast<size_t>(cx0) / 64;
            const int shift = cx0 % 64;
            for (int y = cy0; y < cy1; ++y) {
                uint64_t* bits = covered_bits_.data() + static_cast<size_t>(y) * words + word;
                const uint64_t covered = (bits[0] >> shift) | (shift ? bits[1] << (64 - shift) : 0);
                const size_t row = static_cast<size_t>(y - copy.at.y);
                const uint64_t shows = (sized.shown_bits[row] >> from) & in_clip & ~covered;
                if (!shows) {
                    run_rows_.push_back(0);
                } else {
                    const int a = std::countr_zero(shows), b = 64 - std::countl_zero(shows);
                    run_rows_.push_back(static_cast<uint16_t>(a | (b - a) << 8));
                }
                const uint64_t solid = (sized.solid_bits[row] >> from) & in_clip;
                bits[0] |= solid << shift;
                if (shift) bits[1] |= solid >> (64 - shift);
            }
            continue;
        }
        // A copy an equal one drawn later at full alpha overwrites needs only what shows through it;
        // only an untinted copy drawn whole covers what lies under its opaque runs.
        const Spans& spans = hidden ? sized.edges : sized.shown;
        const bool covers = !tinted && !hidden;
        copy.pieces = static_cast<uint32_t>(run_pieces_.size()) + 1;
        const uint32_t* packed = sized.pixels.data();
        for (int y = cy0; y < cy1; ++y) {
            CoveredRow bits{covered_bits_.data() + static_cast<size_t>(y) * words};
            auto* out = reinterpret_cast<uint32_t*>(target_pixels + static_cast<ptrdiff_t>(y) * target_->pitch);
            const size_t row = static_cast<size_t>(y - copy.at.y);
            for (uint32_t k = spans.rows[row]; k < spans.rows[row + 1]; ++k) {
                const Span& span = spans.spans[k];
                const int a = std::max(copy.at.x + static_cast<int>(span.x), cx0);
                const int b = std::min(copy.at.x + static_cast<int>(span.x + span.count), cx1);
                int open_first = 0, open_last = 0;
                for (int x = a; x < b && bits.NextOpen(x, b, open_first, open_last); x = open_last + 1) {
                    const uint32_t* from =
                        packed + span.offset + (span.fill ? 0 : open_first - copy.at.x - static_cast<int>(span.x));
                    run_pieces_.push_back({out + open_first, from, open_last + 1 - open_first, span.opaque, span.fill});
                }
            }
            if (!covers) continue;
            for (uint32_t k = sized.solid.rows[row]; k < sized.solid.rows[row + 1]; ++k) {
                const Span& run = sized.solid.spans[k];
                const int a = std::max(copy.at.x + static_cast<int>(run.x), cx0);
                const int b = std::min(copy.at.x + static_cast<int>(run.x + run.count), cx1);
                if (a < b) bits.Cover(a, b);
            }
        }
        copy.pieces_end = static_cast<uint32_t>(run_pieces_.size());
    }
    for (size_t n = first; n < end; ++n) {
        const RunCopy& copy = run_[n - first];
        if (!copy.at.sized) continue;
        const DrawCommand& c = list.commands[n];
        const bool hidden = hidden_later_[n] != 0;
        const int repeats = static_cast<int>(repeats_[n]);
        if (copy.at.sized->surface) {
            SetClip(c.clip);
            Blit(c.sprite, nullptr, ToSdl(c.dst), c.flip_x, c.color, hidden, repeats);
        } else if (copy.rows) {
            CopySpans(copy.at, copy.clip, c.color, hidden, repeats, run_rows_.data() + copy.rows - 1);
        } else if (copy.pieces) {
            const Tint tint{Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
            const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
            for (uint32_t k = copy.pieces - 1; k < copy.pieces_end; ++k) {
                const RunPiece& p = run_pieces_[k];
                if (p.fill && tinted)
                    TintFill(p.dst, *p.src, p.count, tint);
                else if (p.fill)
                    FillSpan(p.dst, *p.src, p.count);
                else if (tinted)
                    TintSpan(p.dst, p.src, p.count, tint);
                else if (p.opaque)
                    std::memcpy(p.dst, p.src, static_cast<size_t>(p.count) * sizeof(uint32_t));
                else if (repeats > 1)
                    BlendSpanRepeat(p.dst, p.src, p.count, repeats);
                else
                    BlendSpan(p.dst, p.src, p.count);
            }
        }
    }
    return end;
}

void DrawListRenderer::Blit(SpriteName id, const SDL_Rect* src, const SDL_FRect& dst, bool flip,
                            const Color& color, bool hidden_later, int repeats) {
    if (software_) {
        // The software renderer scales (and flips) every copy anew through a temporary image, and blends
        // every pixel: far too slow for a screen of sprites. Each image is scaled once to the pixels it
        // covers and copied straight onto the window by its spans.
        if (!BeginDirect()) return;
        const Placed at = Place(id, src, dst, flip);
        if (!at.sized) return;
        // A copy is made for the window's layout of its time: packed for our loops, whole for SDL's.
        SDL_Surface* s = at.sized->surface;
        if (!s) {
            if (direct_pixels_) CopySpans(at, target_->clip_rect, color, hidden_later, repeats, nullptr);
            return;
        }
        // A window surface of another layout: SDL's blitters.
        const Uint8 r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
        const bool tinted = r != 255 || g != 255 || b != 255 || a != 255;
        SDL_SetSurfaceColorMod(s, r, g, b);
        SDL_SetSurfaceAlphaMod(s, a);
        SDL_SetSurfaceBlendMode(s, at.sized->opaque && !tinted ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        for (int k = 0; k < repeats; ++k) {
            SDL_Rect to{at.x, at.y, s->w, s->h};
            SDL_BlitSurface(s, nullptr, target_, &to);
        }
        return;
    }
    const Texture* t = SpriteTexture(id);
    if (!t) return;
    SDL_SetTextureColorMod(t->texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(t->texture, Byte(color.a));
    // An opaque image at full alpha gives its own colours whatever lies below: blending would only
    // cost the GPU a read of every pixel it covers. A colour tint keeps it opaque.
    SDL_SetTextureBlendMode(t->texture, t->opaque && Byte(color.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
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
        // Our own loops write 32-bit xRGB (what X11 windows have) with no lock; anything else goes
        // through SDL's blitters.
        direct_pixels_ = target_->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(target_);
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
        if (frame_clipping_) {
            SDL_Rect both;
            if (!SDL_IntersectRect(&view, &frame_clip_, &both)) both = SDL_Rect{0, 0, 0, 0};
            view = both;
        }
        SDL_SetClipRect(target_, &view);
        direct_clip_valid_ = true;
    }
    return true;
}

void DrawListRenderer::DrawSprite(const DrawCommand& c, const SliceData& slice, bool hidden_later, int repeats) {
    if (!Shows(c)) return;
    if (!c.sliced) {
        Blit(c.sprite, nullptr, ToSdl(c.dst), c.flip_x, c.color, hidden_later, repeats);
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
            Blit(c.sprite, &s, d, c.flip_x, c.color, false, 1);
        }
    }
}

TTF_Font* DrawListRenderer::Font(int size) {
    if (!ttf_ready_ || font_missing_) return nullptr;
    // One face for every size: a face of its own per size would keep its tables and caches over again.
    if (font_) {
        if (size != font_size_ && TTF_SetFontSize(font_, size) != 0) return nullptr;
        font_size_ = size;
        return font_;
    }
    std::filesystem::path file;
    if (Content::Resolve(kFontFile, file)) font_ = TTF_OpenFont(file.string().c_str(), size);
    if (!font_) {
        Log::Warning(std::string("No font, text is not drawn: ") + TTF_GetError());
        font_missing_ = true;
        return nullptr;
    }
    font_size_ = size;
    return font_;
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

const DrawListRenderer::Texture* DrawListRenderer::PlaceText(const DrawCommand& c, const TextData& text,
                                                             SDL_FRect& at) {
    if (text.text.empty() || c.color.a <= 0) return nullptr;
    const FittedText fitted = FitText(c, text);
    if (fitted.size == 0) return nullptr;
    const Texture* t = StringTexture(text.text, fitted.size);  // cached by the fit
    if (!t) return nullptr;
    const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    const int align = text.align;
    float x = align < 0 ? c.dst.x : align > 0 ? c.dst.x + c.dst.w - w : c.dst.x + (c.dst.w - w) / 2;
    const float y = c.dst.y + (c.dst.h - h) / 2;
    // Whole pixels keep the glyphs sharp.
    at = SDL_FRect{std::round(x), std::round(y), w, h};
    return t;
}

void DrawListRenderer::DrawText(const DrawCommand& c, const TextData& text) {
    SDL_FRect d{};
    const Texture* t = PlaceText(c, text, d);
    if (!t) return;
    SDL_SetTextureColorMod(t->texture, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
    SDL_SetTextureAlphaMod(t->texture, Byte(c.color.a));
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &d);
}

void DrawListRenderer::Trim() {
    // Decoded images are only needed to make sized copies; past the budget the least recently used go.
    for (auto& [id, image] : images_)
        if (image.source && image.bytes > kLargestSourceKept) DropSource(image);
    while (source_bytes_ > kSourceBudget) {
        Image* oldest = nullptr;
        for (auto& [id, image] : images_)
            if (image.source && (!oldest || image.last_used < oldest->last_used)) oldest = &image;
        if (!oldest) break;
        DropSource(*oldest);
    }
    // Past the budget, copies not drawn in the last frame go too (a sprite whose size is animated
    // leaves one behind for every size it passed through).
    const bool over = sized_bytes_ > kSizedBudget;
    if (over || frame_ % 60 == 0) {
        // A copy of a large picture stays while another copy of it is drawn: a strip that moves by a
        // fraction of a pixel takes two widths in turn, and making one again decodes the whole picture.
        // A copy drawn in the last whole frame may be on the window still: a screen that stands still
        // (frames that redraw nothing or only other parts) keeps its copies.
        const auto shown = [&](const Sized& s) { return s.last_used >= whole_frame_ ? frame_ : s.last_used; };
        std::vector<std::pair<const std::string*, uint64_t>> large_drawn;
        for (const auto& copy : sized_) {
            if (!copy.second.of_large) continue;
            const std::string* id = copy.first.id;
            auto it = std::find_if(large_drawn.begin(), large_drawn.end(), [id](const auto& d) { return d.first == id; });
            if (it == large_drawn.end())
                large_drawn.emplace_back(id, shown(copy.second));
            else
                it->second = std::max(it->second, shown(copy.second));
        }
        const auto last_drawn = [&](const SizedKey& key, const Sized& s) {
            if (!s.of_large) return shown(s);
            return std::find_if(large_drawn.begin(), large_drawn.end(), [&](const auto& d) { return d.first == key.id; })
                ->second;
        };
        for (auto it = sized_.begin(); it != sized_.end();) {
            const uint64_t idle = frame_ - it->second.last_used;
            if (frame_ - last_drawn(it->first, it->second) > kSizedIdleFrames || (over && idle > 1)) {
                recent_.fill({});
                sized_bytes_ -= it->second.bytes;
                if (it->second.surface) SDL_FreeSurface(it->second.surface);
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
