// Records the frames the renderer's pixel test compares against: draw lists of a crowded fight, the
// main scene and the sprites scene, each with the picture the software renderer makes of it and a
// copy of every image it names, so that the test depends on neither the game nor its art as they
// change. Run it only when what the screen shows is meant to change:
//
//   DISPLAY=:N build-ci/bin/record_frames tests/app/window/frames
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/holdline/autoplay/simulation.h"
#include "app/holdline/demo/register_demo_types.h"
#include "bench/combat/crowded_fight.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/system/content.h"
#include "engine/system/data_folder.h"
#include "tests/support/draw_list_file.h"

namespace {

namespace fs = std::filesystem;

struct Recorded {
    std::string name;
    engine::DrawList list;
};

void ResetProcess(const fs::path& data) {
    engine::ResetEngineState();
    game::ResetGameState();
    engine::Log::SetPrinting(false);
    holdline::demo::RegisterEveryType();
    engine::DataFolder::SetDir(data);
    engine::Random::Seed(7);
}

// A scene played by the autoplay player for `seconds`, as a new player has it.
engine::DrawList Played(const std::string& scene, double seconds, const fs::path& data) {
    fs::remove_all(data);
    fs::create_directories(data);
    ResetProcess(data);
    engine::DrawList list;
    {
        holdline::autoplay::Simulation sim(scene, 7);
        if (!sim.load_error().empty()) throw std::runtime_error(sim.load_error());
        sim.Run(seconds);
        list = sim.runner().backend().LastFrame();
    }
    ResetProcess(data);
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: record_frames OUT_DIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path data = fs::temp_directory_path() / ("holdline-record-" + std::to_string(::getpid()));
    std::vector<Recorded> frames;
    {
        bench::Fight fight(300, 3000);
        for (int frame = 0; frame < 600; ++frame) {
            if (frame % 6 == 0) fight.TopUpGold();
            fight.Tap(frame);
            fight.run->Frame();
            // Early (the gold just lifted off) and late (pieces stacked at the counter).
            if (frame == 20) frames.push_back({"crowd-early", fight.run->backend().LastFrame()});
            if (frame == 599) frames.push_back({"crowd-late", fight.run->backend().LastFrame()});
        }
    }
    frames.push_back({"main", Played("main", 40, data)});
    frames.push_back({"sprites", Played("sprites", 3, data)});
    fs::remove_all(data);

    engine::ResetEngineState();
    engine::Log::SetPrinting(true);
    engine::sdl::SdlOptions options;
    options.software = true;
    options.sound = false;
    options.max_fps = 0;
    std::string error;
    auto backend = engine::sdl::SdlBackend::Create(options, error);
    if (!backend) {
        std::fprintf(stderr, "record_frames: %s\n", error.c_str());
        return 1;
    }
    std::set<std::string> sprites;
    for (const Recorded& r : frames) {
        backend->Present(r.list);
        if (!backend->Screenshot((out / (r.name + ".png")).string())) return 1;
        std::ofstream(out / (r.name + ".json")) << draw_list_file::ToJson(r.list).dump() << '\n';
        for (const engine::DrawCommand& c : r.list.commands)
            if (c.kind == engine::DrawCommand::Kind::Sprite && !c.sprite.empty()) sprites.insert(c.sprite.str());
    }
    for (const std::string& id : sprites) {
        fs::path from;
        if (!engine::Content::Resolve("assets/sprites/" + id + ".png", from)) continue;
        const fs::path to = out / "content" / "assets" / "sprites" / (id + ".png");
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    }
    std::printf("record_frames: %zu frames, %zu images in %s\n", frames.size(), sprites.size(), out.c_str());
    return 0;
}
