/*
 * Builds a playable scene with level progress on top of the combat scene and gives tests short
 * handles to drive it. A test that needs a saved game calls WriteSave first; LoadProgress then
 * loads the scene and fills the component pointers. The other scene helpers read through those
 * pointers, so they work only after LoadProgress. EndLevel plays the part of the winning kill,
 * after which a test reads the result from the markers, the button, the music and the spawn
 * timers.
 */
#pragma once
// The combat rules scene with what progress adds: the spawner, the save file access, the level numbers
// on the play screen, the level advance with its music player, and helpers to write a save.
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/system/wall_clock.h"
#include "engine/time/scheduler.h"
#include "game/model/save_file_io.h"
#include "game/progress/register_progress.h"
#include "game/progress/start_next_level.h"
#include "game/progress/ui_text_level.h"
#include "game/presentation/audio_manager.h"
#include "tests/game/combat/combat_fixture.h"

namespace progress_testing {

class ProgressTest : public combat_testing::CombatTest {
  protected:
    // The scene data names components by type string, so the types have to be registered before
    // LoadScene builds them.
    ProgressTest() { game::RegisterProgressTypes(); }

    // Objects of the level advance, to add to LoadScene's list.
    static nlohmann::json AdvanceObjects(int32_t checkEndChapter) {
        // A value starting with "@" refers to the object or component with that id. "@levels",
        // "@flag", "@wallet" and "@hud" are not in this list: they must come from the scene it is
        // added to.
        return nlohmann::json::array(
            {{{"id", "save"}, {"name", "Save"}, {"components", {{{"type", "SaveAndLoad"}}}}},
             {{"id", "spawner"},
              {"name", "Spawner"},
              {"components",
               {{{"type", "SpawnEnemy2"},
                 {"id", "spawn"},
                 {"fields",
                  {{"_levels", "@levels"},
                   {"_startDelay", 0.5},
                   {"_fromTime", 1.0},
                   {"_beforeTime", 1.0},
                   {"_spawnPointsX", {5, 6}},
                   {"_rangePosY", {-3.0, -2.0}},
                   {"_nextLevelFlag", "@flag"},
                   {"_wallet", "@wallet"}}}}}}},
             {{"id", "music"},
              {"name", "Music"},
              {"components",
               {{{"type", "AudioSource"}, {"id", "musicSource"}},
                {{"type", "AudioManager"},
                 {"id", "musicManager"},
                 {"fields",
                  {{"_audioSource", "@musicSource"},
                   {"_audioPresets",
                    {{{"AudioEvent", "BackgroundMusic"}, {"AudioClip", "music/background_music"}},
                     {{"AudioEvent", "BossPreview"}, {"AudioClip", "music/boss_preview"}},
                     {{"AudioEvent", "BossMusic"}, {"AudioClip", "music/boss_music"}}}}}}}}}},
             {{"id", "advance"},
              {"name", "LevelAdvance"},
              {"components",
               {{{"type", "UiTextLevel"}, {"id", "numbers"}, {"fields", {{"_uIDocument", "@hud"}}}},
                {{"type", "StartNextLevel"},
                 {"id", "next"},
                 {"fields",
                  {{"_uIDocument", "@hud"},
                   {"_audioManager", "@musicManager"},
                   {"_checkEndChapter", checkEndChapter},
                   {"_levels", "@levels"},
                   {"_spawnEnemy2", "@spawn"},
                   {"_nextLevelFlag", "@flag"},
                   {"_uiTextLevel", "@numbers"},
                   {"_saveAndLoad", "@save"}}}}}}}});
    }

    // The default of 5 makes level 5 the boss level, so winning level 4 brings up the button.
    // Objects in `extra` may refer to the ids above, since all of them go into one LoadScene call.
    void LoadProgress(int32_t checkEndChapter = 5, nlohmann::json extra = nlohmann::json::array()) {
        nlohmann::json objects = AdvanceObjects(checkEndChapter);
        for (auto& o : extra) objects.push_back(o);
        LoadScene(objects);
        spawner = loaded.Get<game::SpawnEnemy2>("spawn");
        numbers = loaded.Get<game::UiTextLevel>("numbers");
        next = loaded.Get<game::StartNextLevel>("next");
        music = loaded.Get<engine::AudioSource>("musicSource");
    }

    // A save of the given level and chapter, `minutesAgo` before the manual clock's now.
    void WriteSave(int32_t level, int32_t chapter, std::vector<int32_t> coins = {}, int64_t minutesAgo = 0) {
        game::SaveFileList record;
        record.CharacterNumber = game::MakeIntList();
        record.CharacterLevelNumber = game::MakeIntList();
        record.Coins = game::MakeIntList(std::move(coins));
        record.LevelNumber = level;
        record.ChapterNumber = chapter;
        const engine::LocalTime now = engine::WallClock::Now();
        // Ticks are 100 ns, so 2 minutes ago is 2 * 60 * 10,000,000 = 1,200,000,000 ticks earlier.
        // A negative `minutesAgo` dates the save in the future.
        record.oldTime = {now.ticks - minutesAgo * 60 * int64_t{10000000}, now.kind};
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(game::WriteSaveFileAtomic(dataDir / "gamesave.data", record).ok);
    }

    std::string Playing() const { return run->audio().Current(music->voice()); }
    // Counts only timers owned by the spawner. A result of 1 after an advance shows that the old
    // level's timer was cancelled.
    size_t SpawnTimers() { return world().scheduler().PendingTimers(spawner->id()); }
    engine::ui::Label* Marker(int32_t level) const {
        return numbers->_uIDocument->rootVisualElement()->Q<engine::ui::Label>("Text_Level_" +
                                                                               std::to_string(level));
    }
    engine::ui::Button* NextButton() const {
        return numbers->_uIDocument->rootVisualElement()->Q<engine::ui::Button>("Button_NextLevel");
    }
    // The goal reached: the kill that ends the level, as the death bookkeeping would raise it.
    void EndLevel() {
        // The flag is acted on during a frame, hence the frame right after. On the level before
        // the boss it stays raised until the button is clicked.
        flag->SetIsLevelEnd(true);
        run->Frame();
    }

    // Filled by LoadProgress and not owned here. They go stale on DestroyAll, so a test that loops
    // must load again before using them.
    game::SpawnEnemy2* spawner = nullptr;
    game::UiTextLevel* numbers = nullptr;
    game::StartNextLevel* next = nullptr;
    engine::AudioSource* music = nullptr;
};

}  // namespace progress_testing
