#pragma once
// The main scene headless on a data folder of its own, with starts of the game as new processes over
// that folder (process-wide state back to its start, the manual wall clock kept).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/holdline/autoplay/simulation.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/data_folder.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/system/wall_clock.h"
#include "engine/ui/ui_document.h"
#include "game/economy/load_screen.h"
#include "game/model/save_file_io.h"
#include "game/economy/save_and_load.h"
#include "game/register_game_types.h"
#include "game/state/game_state.h"
#include "gridmap/behaviours/grid_map_types.h"

namespace holdline::autoplay {

class MainGameFixture : public ::testing::Test {
  protected:
    MainGameFixture()
        : data_(std::filesystem::temp_directory_path() /
                ("holdline-main-game-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        engine::WallClock::SetManual({engine::WallClock::TicksOf({2026, 12, 24, 20, 0, 0}), engine::LocalTime::kLocal});
        NewProcess();
    }
    ~MainGameFixture() override {
        sim.reset();
        engine::ResetEngineState();
        game::ResetGameState();
        engine::WallClock::ResetForTests();
        std::filesystem::remove_all(data_);
    }
    // A fresh start of the game over the same data folder: process-wide state back to its start.
    void NewProcess() {
        sim.reset();
        const engine::LocalTime now = engine::WallClock::Now();  // the manual clock outlives the process
        engine::ResetEngineState();
        engine::WallClock::SetManual(now);
        game::ResetGameState();
        engine::Log::StartCapture();
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        GridMap::RegisterTypes();
        engine::DataFolder::SetDir(data_);
    }
    void Start(uint32_t seed, PlayStyle style = {}) {
        engine::Random::Seed(seed);
        sim = std::make_unique<Simulation>("main", seed, style);
        ASSERT_EQ(sim->load_error(), "");
    }
    // A saved game deep in: every character bought hundreds of times (damage at its ceiling), a
    // wallet of 18 full groups, chapter 99 at its fourth level, saved just now (no bonus to answer).
    void WriteLateSave() {
        game::SaveFileList save;
        save.CharacterNumber = game::MakeIntList({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
        save.CharacterLevelNumber = game::MakeIntList(std::vector<int32_t>(12, 400));
        save.Coins = game::MakeIntList(std::vector<int32_t>(18, 999));
        save.ChapterNumber = 99;
        save.LevelNumber = 4;
        const engine::LocalTime now = engine::WallClock::Now();
        save.oldTime = {now.ticks, now.kind};
        ASSERT_TRUE(game::WriteSaveFileAtomic(data_ / "gamesave.data", save).ok);
    }

    // The late save's game, played by a player who only watches, on a screen of `points`, until play is
    // on (the restore and its level replay done).
    void StartLateGame(engine::Vec2 points) {
        WriteLateSave();
        PlayStyle watcher;
        watcher.tap_zombies = false;
        watcher.buy = false;
        watcher.drag_every = 0;
        Start(3, watcher);
        sim->runner().backend().SetScreenPoints(points);  // as a window or a page of that size gets it
        ASSERT_TRUE(sim->RunUntil([](const GameReadout&) { return game::LoadScreen::isStartSpawn; }, 120));
        sim->Run(2);
    }
    // The first element of this name on a shown document.
    engine::ui::VisualElement* ShownElement(const char* name) {
        for (engine::ComponentId id : scene().ComponentsOfType(engine::TypeRegistry::Of<engine::ui::UIDocument>()))
            if (auto* doc = scene().GetAs<engine::ui::UIDocument>(id); doc && doc->isShown())
                if (engine::ui::VisualElement* e = doc->rootVisualElement()->Q(name)) return e;
        return nullptr;
    }

    static int Position(const GameReadout& r) { return (r.chapter - 1) * 5 + r.level; }
    engine::Scene& scene() { return sim->runner().scene(); }

    std::filesystem::path data_;
    std::unique_ptr<Simulation> sim;
};

}  // namespace holdline::autoplay
