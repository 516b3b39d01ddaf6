// The crowded fight as plain draw calls, for drawing it with another 2D framework on the same machine
// and comparing the cost of the drawing alone:
//
//   peer_crowd record DIR   plays the fight for 600 frames and writes every frame's draw list to
//                           DIR/crowd.txt, with a copy of each image it names and of the font
//   peer_crowd replay DIR   draws those frames back through our own OpenGL path and prints the cost
//                           (frame 300 also goes to DIR/ours-300.png)
//
// crowd.txt is one line a record, numbers in decimal (window pixels, colours 0..1):
//   sprite N ID                             image N is DIR/sprites/ID.png
//   frame R G B                             a new frame, cleared with this colour
//   s N FLIP X Y W H R G B A CLIP [L B R T SCALE]   an image (nine-sliced when the slice is there)
//   r X Y W H R G B A CLIP                  a filled rectangle
//   b X Y W H R G B A CLIP TOP RIGHT BOTTOM LEFT    a border in one colour
//   t X Y W H R G B A CLIP SIZE ALIGN TEXT  a line of text (ALIGN -1, 0, 1; TEXT to the end of the line)
// CLIP is four numbers, all 0 for none. bench/peers/run.sh runs both sides.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/combat/crowded_fight.h"
#include "engine/backend/sdl/draw_list_renderer.h"
#include "engine/system/content.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFrames = 600;

// The fight as bench_window draws it: gold topped up every sixth frame, one hit a frame.
std::vector<engine::DrawList> PlayFight() {
    std::vector<engine::DrawList> frames;
    bench::Fight fight(300, 3000);
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame % 6 == 0) fight.TopUpGold();
        fight.Tap(frame);
        fight.run->Frame();
        frames.push_back(fight.run->backend().LastFrame());
    }
    return frames;
}

void Rgba(std::ostream& out, const engine::Color& c) {
    out << ' ' << c.r << ' ' << c.g << ' ' << c.b << ' ' << c.a;
}
void Box(std::ostream& out, const engine::Rect& r) {
    out << ' ' << r.x << ' ' << r.y << ' ' << r.w << ' ' << r.h;
}

int Record(const fs::path& dir) {
    const std::vector<engine::DrawList> frames = PlayFight();
    fs::create_directories(dir / "sprites");
    std::ofstream out(dir / "crowd.txt");
    out.precision(9);
    std::map<std::string, size_t> index;
    size_t commands = 0;
    for (const engine::DrawList& list : frames) {
        for (const engine::DrawCommand& c : list.commands) {
            if (c.kind != engine::DrawCommand::Kind::Sprite || c.sprite.empty()) continue;
            const auto [it, added] = index.emplace(c.sprite.str(), index.size());
            if (!added) continue;
            out << "sprite " << it->second << ' ' << it->first << '\n';
            fs::path from;
            if (!engine::Content::Resolve("assets/sprites/" + it->first + ".png", from)) {
                std::fprintf(stderr, "peer_crowd: no image for %s\n", it->first.c_str());
                return 1;
            }
            const fs::path to = dir / "sprites" / (it->first + ".png");
            fs::create_directories(to.parent_path());
            fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        }
    }
    for (const engine::DrawList& list : frames) {
        out << "frame " << list.clear.r << ' ' << list.clear.g << ' ' << list.clear.b << '\n';
        for (const engine::DrawCommand& c : list.commands) {
            ++commands;
            switch (c.kind) {
                case engine::DrawCommand::Kind::Sprite: {
                    if (c.sprite.empty()) continue;
                    out << "s " << index.at(c.sprite.str()) << ' ' << (c.flip_x ? 1 : 0);
                    Box(out, c.dst);
                    Rgba(out, c.color);
                    Box(out, c.clip);
                    if (c.sliced) {
                        const engine::SliceData& s = list.SliceOf(c);
                        out << ' ' << s.borders[0] << ' ' << s.borders[1] << ' ' << s.borders[2] << ' '
                            << s.borders[3] << ' ' << s.scale;
                    }
                    break;
                }
                case engine::DrawCommand::Kind::Rect:
                    out << 'r';
                    Box(out, c.dst);
                    Rgba(out, c.color);
                    Box(out, c.clip);
                    break;
                case engine::DrawCommand::Kind::Border: {
                    // The fight's borders have one colour; the first side's stands for all.
                    const engine::BorderData& b = list.BorderOf(c);
                    out << 'b';
                    Box(out, c.dst);
                    Rgba(out, b.colors[0]);
                    Box(out, c.clip);
                    out << ' ' << b.widths[0] << ' ' << b.widths[1] << ' ' << b.widths[2] << ' ' << b.widths[3];
                    break;
                }
                case engine::DrawCommand::Kind::Text: {
                    const engine::TextData& t = list.TextOf(c);
                    std::string line = t.text;
                    for (char& ch : line)
                        if (ch == '\n' || ch == '\r') ch = ' ';
                    out << 't';
                    Box(out, c.dst);
                    Rgba(out, c.color);
                    Box(out, c.clip);
                    out << ' ' << t.font_size << ' ' << t.align << ' ' << line;
                    break;
                }
            }
            out << '\n';
        }
    }
    fs::path font;
    if (engine::Content::Resolve("assets/fonts/DejaVuSans-Bold.ttf", font))
        fs::copy_file(font, dir / "font.ttf", fs::copy_options::overwrite_existing);
    std::printf("peer_crowd: %d frames, %zu commands, %zu images in %s\n", kFrames, commands, index.size(),
                dir.c_str());
    return out.good() ? 0 : 1;
}

// Our own drawing of the same frames: SDL's OpenGL renderer fed by the game's draw-list renderer.
int Replay(const fs::path& dir) {
    const std::vector<engine::DrawList> frames = PlayFight();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "peer_crowd: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");  // as the game's window draws: SdlBackend asks for it
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow("crowd", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != "opengl") {
        std::fprintf(stderr, "peer_crowd: no OpenGL renderer\n");
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    double seconds = 0;
    {
        engine::sdl::DrawListRenderer drawer(renderer);
        // A first pass loads every image, as the other side does before it starts its clock.
        for (size_t n = 0; n < frames.size(); ++n) {
            drawer.Draw(frames[n]);
            // The middle frame as a picture, to hold beside the other side's.
            if (n == 299) {
                SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
                if (shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                                 shot->pitch) == 0)
                    IMG_SavePNG(shot, (dir / "ours-300.png").string().c_str());
                SDL_FreeSurface(shot);
            }
            SDL_RenderPresent(renderer);
        }
        const auto start = Clock::now();
        for (const engine::DrawList& list : frames) {
            drawer.Draw(list);
            SDL_RenderPresent(renderer);
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::printf("ours: %.2f ms a frame over %d frames\n", 1000 * seconds / kFrames, kFrames);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode == "record") return Record(argv[2]);
    if (mode == "replay") return Replay(argv[2]);
    std::fprintf(stderr, "usage: peer_crowd record DIR | peer_crowd replay DIR\n");
    return 2;
}
