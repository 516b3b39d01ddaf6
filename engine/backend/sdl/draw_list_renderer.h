#pragma once
// Draws a DrawList with an SDL renderer: sprites from content/assets/sprites/<id>.png (tinted,
// flipped, nine-sliced), filled rects, borders with a colour per side, and text in the game's font.
// Images and rendered strings are cached; strings not drawn for a while are let go. Images are keyed
// by the interned sprite id the commands carry (a pointer), never by a string built per draw.
//
// With SDL's software renderer, sprites are copied straight onto the window's surface by our own
// loops (pixel_spans.h): each image is scaled once to the pixels it covers and kept with its rows cut
// into opaque and translucent spans. A copy that a later identical copy at the same place hides
// (stacked gold at the counter) draws only its translucent pixels, which show through; the view is
// not cleared when the frame's first opaque images already cover the whole window. When the window
// shows the view pixel for pixel, a frame redraws only where it differs from the last one (the
// window's surface keeps the rest), and says where (DrawnParts), so that only that is shown anew.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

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
    // The window's pixels are not the last frame's any more (resized, shown again): draw the next whole.
    void Invalidate() { drawn_valid_ = false; }
    // What the last Draw wrote: the whole window, or only DrawnParts() (window pixels; none when the
    // frame looks as the one before). Parts only on SDL's software renderer with the window showing the
    // view pixel for pixel, where the window's surface holds the last frame.
    bool DrewWhole() const { return drew_whole_; }
    const std::vector<SDL_Rect>& DrawnParts() const { return parts_; }

    // Images loaded and strings cached now, for the benchmark and tests.
    size_t CachedTextures() const { return textures_.size() + sized_.size(); }  // images and sized copies
    size_t SizedBytes() const { return sized_bytes_; }  // what the sized copies kept take
    size_t CachedStrings() const { return strings_.size(); }

    // How often an image was decoded since this renderer started, and the most any was (tests: once).
    int Decodes(SpriteName id) const;
    int MostDecodes() const;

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
        bool opaque = false;  // every pixel at full alpha: drawn at full alpha, it needs no blending
        uint32_t missed_at = 0;  // a null texture: Content::Arrivals() when the image was not there
    };
    struct CachedString {
        Texture tex;
        uint64_t last_used = 0;
    };
    // One image, by its interned id: its size, and for the software renderer the decoded pixels.
    struct Image {
        SDL_Surface* source = nullptr;
        size_t bytes = 0;
        uint64_t last_used = 0;
        int w = 0, h = 0;
        bool known = false;    // w and h hold its size
        bool missing = false;  // no such image as of Content::Arrivals() == missed_at
        uint32_t missed_at = 0;
        bool warned = false;  // that it is missing, once
        int decodes = 0;
    };
    // Pixels of a sized copy in a row to draw together (gaps of a few pixels between are bridged).
    struct Span {
        uint32_t x = 0, count = 0;
        uint32_t offset = 0;  // where its pixels start in Sized::pixels
        bool opaque = false;  // every pixel of it: a plain copy
        bool fill = false;    // opaque, every pixel the one at `offset`: kept as that one, drawn as a fill
    };
    // A row's spans are spans[rows[y]] .. spans[rows[y + 1]].
    struct Spans {
        std::vector<Span> spans;
        std::vector<uint32_t> rows;
    };
    struct Sized {
        int w = 0, h = 0;                // the size drawn
        std::vector<uint32_t> pixels;    // ARGB8888, the shown spans' pixels one after another (flipped
                                         // when drawn flipped)
        std::vector<uint32_t> block;     // small copies: every pixel, row after row (flipped likewise)
        std::vector<uint64_t> shown_bits, solid_bits;  // and per row, its pixels not clear / opaque
        SDL_Surface* surface = nullptr;  // the whole copy, only where SDL's blitters draw it
        Spans shown;  // every pixel that is not clear
        Spans edges;  // the translucent ones: all a copy hidden by a later equal one shows
        Spans solid;  // long opaque runs: what hides the copies drawn before it
        size_t bytes = 0;
        uint64_t last_used = 0;
        bool opaque = false;  // every pixel
        bool of_large = false;  // made from a picture whose decoded pixels go once its copy is made
    };
    struct SizedKey {
        const std::string* id = nullptr;
        int sx = 0, sy = 0, sw = 0, sh = 0, w = 0, h = 0;
        bool flip = false;
        friend bool operator==(const SizedKey&, const SizedKey&) = default;
    };
    struct SizedHash {
        size_t operator()(const SizedKey& k) const;
    };
    // Where a sprite command lands on the window's surface, and with which copy.
    struct Placed {
        Sized* sized = nullptr;
        int x = 0, y = 0;
    };
    // A copy of a run of sprites, placed and clipped; drawn as whole rows (`rows`: 1 + where they start
    // in run_rows_) or by pieces of its spans (run_pieces_[pieces - 1] up to pieces_end).
    struct RunCopy {
        Placed at;
        SDL_Rect clip{0, 0, 0, 0};
        uint32_t rows = 0;
        uint32_t pieces = 0, pieces_end = 0;
    };
    struct RunPiece {
        uint32_t* dst = nullptr;
        const uint32_t* src = nullptr;
        int count = 0;
        bool opaque = false;
        bool fill = false;  // count pixels of *src
    };

    // Accelerated renderers: one texture per image, scaled as it is drawn.
    const Texture* SpriteTexture(SpriteName id);
    Texture MakeTexture(SDL_Surface* decoded);  // frees `decoded`
    // Accelerated renderers, before a frame: whether its leading opaque copies cover the whole view.
    bool ViewCovered(const DrawList& list);
    // A miss is kept until more content arrives; then the image is looked for again.
    bool TextureKnown(const std::string* id);
    static bool MissingNow(Image& image);
    static void NoteMissing(Image& image, const std::string& id);
    // Software renderer: the decoded image, and copies of (part of) it at the sizes drawn.
    SDL_Surface* SourceImage(SpriteName id);
    void AddSource(Image& image, SDL_Surface* decoded);
    // A sprite's PNG decoded to ARGB; DecodeFile is safe on any thread.
    static SDL_Surface* Decode(const std::string& id);
    static SDL_Surface* DecodeFile(const std::string& file);
    // Frees what Decode and DecodeFile return (the surface and the one that may own its pixels).
    static void FreeDecoded(SDL_Surface* image);
    void DropSource(Image& image);
    // Decodes the files of a DecodeJob (in the .cpp) until none is left; run on SDL threads.
    static int DecodeWorker(void* job);
    void Prefetch(const DrawList& list);
    bool Shows(const DrawCommand& c) const;
    template <class Wanted>
    static void AddSpans(Spans& out, const uint32_t* row, int w, Wanted wanted);
    static void AddSolidRuns(Sized& sized);  // from its packed pixels
    Sized* SizedImage(SpriteName id, const SDL_Rect& src, int w, int h, bool flip);
    // Software renderer: ready to copy onto the window's surface (in window pixels) in draw order.
    bool BeginDirect();
    bool ImageSize(SpriteName id, int& w, int& h);
    Placed Place(SpriteName id, const SDL_Rect* src, const SDL_FRect& dst, bool flip);
    // `repeats`: that many equal copies one on the other (untinted only).
    void Blit(SpriteName id, const SDL_Rect* src, const SDL_FRect& dst, bool flip, const Color& color,
              bool hidden_later, int repeats);
    // Within `clip`; `rows` (small copies drawn whole): per row from its top in the clip, the first
    // column to draw and how many (low and high byte).
    void CopySpans(const Placed& at, const SDL_Rect& clip, const Color& color, bool hidden_later, int repeats,
                   const uint16_t* rows);
    // Whether a copy is drawn as whole rows (small, untinted, once, not hidden by an equal later one).
    static bool Whole(const Sized& sized, bool tinted, bool hidden_later, int repeats);
    // The plain sprites from `first` on, up to the next command of another kind; returns the index past.
    size_t DrawSpriteRun(const DrawList& list, size_t first, const SDL_Rect* frame);
    // Software renderer, before a frame: which sprite copies a later identical copy hides, and
    // whether the frame's leading opaque copies cover the whole window.
    void PlanFrame(const DrawList& list);
    const Texture* StringTexture(const std::string& text, int size);
    TTF_Font* Font(int size);
    void DrawSprite(const DrawCommand& c, const SliceData& slice, bool hidden_later, int repeats);
    void DrawText(const DrawCommand& c, const TextData& text);
    void SetClip(const Rect& clip);
    void Fill(const SDL_Rect& r, Uint32 colour);  // on the window's surface, in the window's pixels
    void SetFill(const Color& color);
    void FillRect(const Color& color, const SDL_FRect& r);
    // The clear and the commands, or with `frame` only those meeting it and clipped to it.
    void DrawPass(const DrawList& list, const SDL_Rect* frame);
    // Software renderer, a window showing the view pixel for pixel: where this frame differs from the
    // last one drawn (false: draw it whole).
    bool Changes(const DrawList& list, std::vector<SDL_Rect>& changed);
    SDL_Rect CommandRect(const DrawList& list, const DrawCommand& c);
    const Texture* PlaceText(const DrawCommand& c, const TextData& text, SDL_FRect& at);
    void Trim();

    SDL_Renderer* renderer_;
    bool ttf_ready_ = false;
    bool font_missing_ = false;
    uint64_t frame_ = 0;
    // The last frame drawn whole: every copy it drew may still be on the window, however long the
    // frames after it redraw only other parts.
    uint64_t whole_frame_ = 0;
    // By interned id (interned names live as long as the program).
    std::unordered_map<const std::string*, Texture> textures_;  // null texture: image missing, warned once
    bool software_ = false;
    std::unordered_map<const std::string*, Image> images_;
    size_t source_bytes_ = 0;
    std::unordered_map<SizedKey, Sized, SizedHash> sized_;
    // Copies lately looked up, by their key's hash.
    struct Recent {
        SizedKey key;
        Sized* sized = nullptr;
    };
    std::array<Recent, 64> recent_{};
    // Takes `entry` into the copies kept, counts its bytes and remembers it as the key's recent copy.
    Sized* Keep(const SizedKey& key, Recent& recent, Sized entry);
    // Whether `src` of `image` is one ARGB value throughout, and which.
    static bool OneColour(SDL_Surface* image, const SDL_Rect& src, uint32_t& colour);
    static Sized OneColourCopy(uint32_t colour, int w, int h);
    // Per command of the frame being drawn: 1 when a later equal copy hides it, kPassedBy when the
    // first of its run of equal copies draws it; how many copies a run's first one draws.
    static constexpr uint8_t kPassedBy = 2;
    std::vector<uint8_t> hidden_later_;
    std::vector<uint32_t> repeats_;
    std::vector<uint32_t> plan_slots_;   // PlanFrame's open-addressed table of command indices
    std::vector<RunCopy> run_;
    std::vector<uint16_t> run_rows_;
    std::vector<RunPiece> run_pieces_;
    std::vector<uint64_t> covered_bits_;  // per window row, columns a later copy's opaque pixel covers
    int covered_lo_ = 0, covered_hi_ = 0;  // the rows of it written since it was last cleared
    int view_w_ = 0, view_h_ = 0;        // the view of the frame being drawn
    bool covered_ = false;               // the frame's leading opaque copies cover the window (the view,
                                         // on an accelerated renderer)
    std::vector<SDL_FRect> cover_rects_;  // ViewCovered's, kept between frames
    std::vector<float> cover_edges_;
    bool plain_window_ = false;          // the window is the view, pixel for pixel, without bars
    bool direct_pixels_ = false;         // the window's surface is 32-bit xRGB: our own loops draw
    SDL_Surface* target_ = nullptr;      // the window's surface during a frame
    float scale_x_ = 1, scale_y_ = 1, offset_x_ = 0, offset_y_ = 0;
    bool direct_clip_valid_ = false;
    size_t sized_bytes_ = 0;
    TTF_Font* font_ = nullptr;  // at font_size_ now
    int font_size_ = 0;
    std::unordered_map<std::string, CachedString> strings_;  // key: size, '\n', text
    Rect clip_;
    bool clipping_ = false;
    bool clip_set_ = false;  // the renderer's clip is clip_ (or none) as SetClip last set it
    SDL_Rect frame_clip_{0, 0, 0, 0};  // the part of the window this pass draws
    bool frame_clipping_ = false;
    // The last frame drawn on the window's surface, where each of its commands wrote.
    DrawList drawn_;
    std::vector<SDL_Rect> drawn_rects_, rects_;
    bool drawn_valid_ = false;
    bool drew_whole_ = true;
    std::vector<SDL_Rect> parts_;  // what the last Draw redrew, when not the whole
    const SDL_Surface* drawn_target_ = nullptr;
    int drawn_w_ = 0, drawn_h_ = 0;
    uint32_t drawn_arrivals_ = 0;  // Content::Arrivals() when it was drawn: images that came since show
};

}  // namespace engine::sdl
