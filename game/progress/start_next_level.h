#pragma once
// The level advance. When the level goal is reached the game moves on at once, except before the boss
// level, where "Button_NextLevel" shows and waits for the player. One advance changes the music, marks
// the fallen characters, scrolls the scenery, steps the level cycle, counts chapters and restarts the
// spawner. At start-up a saved game is brought back to its level by replaying advances.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/visual_element.h"
#include "game/combat/levels.h"
#include "game/combat/next_level_flag.h"
#include "game/combat/spawn_enemy2.h"
#include "game/model/level_position.h"
#include "game/economy/save_and_load.h"
#include "game/model/save_file_list.h"
#include "game/progress/ui_text_level.h"
#include "game/presentation/audio_manager.h"

namespace game {

class StartNextLevel : public engine::Component {
  public:
    // The level number after which the boss level comes: its end waits for the button.
    static constexpr int32_t kBeforeBossLevel = 4;
    static constexpr int32_t kTargetStep = 3;
    static constexpr float kBossPreviewSeconds = 2;
    // No saved game needs more: a chapter spans at most five advances.
    static constexpr int32_t kMaxReplayAdvances = 50000;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // One level advance; also what a click on "Button_NextLevel" does.
    void StarterNextLevel();
    // The start-up replay of a saved game: its advances run at once, then it waits a frame.
    engine::Routine LoadLevel(std::shared_ptr<SaveFileList> saveFile);
    // "BossPreview" once, then "BossMusic" looped 2 seconds later.
    engine::Routine StartBossMusic();

    // Raised after every advance made in play (not by the replay).
    engine::Event<> LevelAdvanced;

    // Advances the last replay made.
    int32_t ReplayedAdvances() const { return _replayedAdvances; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_uIDocument", _uIDocument);
        v.Field("_audioManager", _audioManager);
        v.Field("_checkEndChapter", _checkEndChapter);
        v.Field("_levels", _levels);
        v.Field("_spawnEnemy2", _spawnEnemy2);
        v.Field("_nextLevelFlag", _nextLevelFlag);
        v.Field("_uiTextLevel", _uiTextLevel);
        v.Field("_saveAndLoad", _saveAndLoad);
    }

    engine::Ref<engine::ui::UIDocument> _uIDocument;
    engine::Ref<AudioManager> _audioManager;
    int32_t _checkEndChapter = 5;
    engine::Ref<Levels> _levels;
    engine::Ref<SpawnEnemy2> _spawnEnemy2;
    engine::Ref<NextLevelFlag> _nextLevelFlag;
    engine::Ref<UiTextLevel> _uiTextLevel;
    engine::Ref<SaveAndLoad> _saveAndLoad;
    engine::ui::ElementRef<engine::ui::VisualElement> _root;
    engine::ui::ElementRef<engine::ui::Button> _buttonStartNextLevel;

  private:
    void Advance();
    // Every unlocked character whose figure fell may be bought back: its isLife is set.
    void MarkTheFallen();
    // No figure is left on the field and some character has fallen.
    static bool LineDown();
    // With no figure left nothing earns: when the wallet cannot pay the return of any fallen character,
    // it gets the price of the cheapest return, so the line can always be rebuilt.
    static void FundTheReturn();
    void PlayMusic(AudioEvent music, bool loop);
    void ShowButton(bool shown);
    LevelPosition Position() const;

    bool _replayed = false;  // the replay belongs to the first activation only
    int32_t _replayedAdvances = 0;
    uint32_t _musicSerial = 0;  // a later music change cancels a pending boss music
};

}  // namespace game
