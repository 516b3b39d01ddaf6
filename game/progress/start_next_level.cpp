#include "game/progress/start_next_level.h"

#include <string>

#include "engine/system/log.h"
#include "game/characters/player.h"
#include "game/state/game_state.h"

namespace game {

void StartNextLevel::Awake() {
    if (engine::ui::UIDocument* hud = _uIDocument.get()) {
        _root = hud->rootVisualElement();
        _buttonStartNextLevel = _root->Q<engine::ui::Button>("Button_NextLevel");
    }
}

void StartNextLevel::OnEnable() {
    // Before the replay, which leaves the music of the level it restores.
    PlayMusic(AudioEvent::BackgroundMusic, true);
    if (!_replayed) {
        _replayed = true;
        if (std::shared_ptr<SaveFileList> saved = _saveAndLoad ? _saveAndLoad->LoadGame() : nullptr)
            StartRoutine(LoadLevel(std::move(saved)));
    }
    if (engine::ui::Button* button = _buttonStartNextLevel.get()) {
        button->clicked.RemoveByKey(this);
        button->clicked.Add([this] { StarterNextLevel(); }, this);
    }
}

void StartNextLevel::OnDisable() {
    if (engine::ui::Button* button = _buttonStartNextLevel.get()) button->clicked.RemoveByKey(this);
}

void StartNextLevel::Update() {
    // A line with no figure left wins no level, so no advance would ever bring the fallen back: they
    // may be bought back at once.
    if (shared::LoadScreen::isStartSpawn && LineDown()) {
        MarkTheFallen();
        FundTheReturn();
    }
    NextLevelFlag* flag = _nextLevelFlag.get();
    if (!flag || !flag->IsLevelEnd()) return;
    const UiTextLevel* numbers = _uiTextLevel.get();
    if (numbers && numbers->LevelNumber() == kBeforeBossLevel)
        ShowButton(true);  // the boss level starts when the player is ready
    else
        StarterNextLevel();
}

void StartNextLevel::StarterNextLevel() {
    Advance();
    if (shared::LoadScreen::isStartSpawn) LevelAdvanced.Raise();
}

void StartNextLevel::Advance() {
    UiTextLevel* numbers = _uiTextLevel.get();
    const LevelPosition next = NextLevelPosition(Position(), _checkEndChapter);
    const int32_t before = numbers ? numbers->LevelNumber() : 0;
    if (before == 0 || before == 5)
        PlayMusic(AudioEvent::BackgroundMusic, true);
    else if (before == kBeforeBossLevel)
        StartRoutine(StartBossMusic());

    MarkTheFallen();
    if (NextLevelFlag* flag = _nextLevelFlag.get()) flag->SetIsLevelEnd(false);

    if (numbers) numbers->SetLevelNumber(numbers->LevelNumber() + 1);
    UiTextLevel::_staticLevelNumber += 1;
    shared::RepeatBackground::isMove = true;
    if (SpawnEnemy2* spawner = _spawnEnemy2.get()) spawner->StopSpawner();
    Levels* levels = _levels.get();
    // The new level's chapter group holds from the level change on: its goal is set there.
    if (levels) levels->SetChapter(next.chapter);
    if (levels) levels->ChangeState();
    if (EndsChapter(levels ? levels->LevelIndex() : 0, _checkEndChapter)) {
        if (numbers) {
            numbers->SetChapter(numbers->Chapter() + 1);
            numbers->SetLevelNumber(1);
        }
        UiTextLevel::_staticChapter += 1;
        UiTextLevel::_staticLevelNumber = 1;
    }
    if (levels) levels->SetChapter(UiTextLevel::_staticChapter);
    if (SpawnEnemy2* spawner = _spawnEnemy2.get()) spawner->StarterSpawnPrefabs();
    ShowButton(false);
}

void StartNextLevel::MarkTheFallen() {
    bool marked = false;
    for (const engine::Ref<Player>& ref : shared::Player::PlayerCharacters) {
        Player* character = ref.get();
        if (!character || !character->isDeath || character->isLife) continue;
        character->isLife = true;
        marked = true;
    }
    // The buy buttons of a fallen character come back on with their next check.
    if (marked) shared::Player::isCostUpdate = true;
}

bool StartNextLevel::LineDown() {
    for (const engine::ObjectRef& figure : shared::ListCharacters::CharactersObject)
        if (figure) return false;
    for (const engine::Ref<Player>& ref : shared::Player::PlayerCharacters)
        if (const Player* character = ref.get(); character && character->isDeath) return true;
    return false;
}

void StartNextLevel::FundTheReturn() {
    Player* cheapest = nullptr;
    for (const engine::Ref<Player>& ref : shared::Player::PlayerCharacters) {
        Player* character = ref.get();
        if (!character || !character->isDeath || !character->_wallet) continue;
        GemAmount price = character->_cost;
        if (character->_wallet->isPay(price, false)) return;  // a return can be paid
        GemAmount best = cheapest ? cheapest->_cost : GemAmount{};
        if (!cheapest || GemCovers(best, price)) cheapest = character;
    }
    if (cheapest) cheapest->_wallet->Receipts(cheapest->_cost);
}

LevelPosition StartNextLevel::Position() const {
    const UiTextLevel* numbers = _uiTextLevel.get();
    return {_levels ? _levels->LevelIndex() : 0, numbers ? numbers->LevelNumber() : 1,
            numbers ? numbers->Chapter() : UiTextLevel::_staticChapter};
}

engine::Routine StartNextLevel::LoadLevel(std::shared_ptr<SaveFileList> saveFile) {
    const LevelPosition start = Position();
    const int32_t advances = ReplayAdvances(start, saveFile->LevelNumber, saveFile->ChapterNumber,
                                            _checkEndChapter, kMaxReplayAdvances);
    if (advances == kMaxReplayAdvances) {
        engine::Log::Warning("Saved chapter " + std::to_string(saveFile->ChapterNumber) +
                             " lies beyond the replay; play resumes where the replay stopped");
    } else {
        // A level or chapter out of range is played where the replay lands: say so.
        LevelPosition reached = start;
        for (int32_t i = 0; i < advances; ++i) reached = NextLevelPosition(reached, _checkEndChapter);
        if (saveFile->ChapterNumber < 1)
            engine::Log::Warning("Save: chapter " + std::to_string(saveFile->ChapterNumber) +
                                 " is below 1; play resumes in chapter " + std::to_string(reached.chapter));
        if (reached.level != saveFile->LevelNumber)
            engine::Log::Warning("Save: level " + std::to_string(saveFile->LevelNumber) + " is not a level of chapter " +
                                 std::to_string(reached.chapter) + "; play resumes at level " +
                                 std::to_string(reached.level));
    }
    _replayedAdvances = advances;
    for (int32_t i = 0; i < advances; ++i) {
        Advance();
        // The kill counter does not listen yet: the replay grows the goal as each level would.
        NextLevelFlag* flag = _nextLevelFlag.get();
        if (flag && _levels && flag->EndLevel() < _levels->GetEndLevelCount()) flag->AddEndLevel(kTargetStep);
    }
    // A restored game gets its spawn timer from the advances; without any, it is started here.
    if (advances == 0)
        if (SpawnEnemy2* spawner = _spawnEnemy2.get()) spawner->StarterSpawnPrefabs();
    // A restored boss level plays its boss's music, not the preview fanfare behind the loading screen.
    if (Levels::BossLevelNumber > 0) PlayMusic(AudioEvent::BossMusic, true);
    co_await engine::NextFrame{};
    // The spawns the timer gave behind the loading screen came to nothing: the restored level starts
    // its spawns as a level started in play does, when play starts.
    while (!shared::LoadScreen::isStartSpawn) co_await engine::NextFrame{};
    if (SpawnEnemy2* spawner = _spawnEnemy2.get()) spawner->StartRestoredLevel();
}

engine::Routine StartNextLevel::StartBossMusic() {
    PlayMusic(AudioEvent::BossPreview, false);
    const uint32_t serial = _musicSerial;
    co_await engine::WaitSeconds{kBossPreviewSeconds};
    if (serial == _musicSerial) PlayMusic(AudioEvent::BossMusic, true);
}

void StartNextLevel::PlayMusic(AudioEvent music, bool loop) {
    ++_musicSerial;
    if (AudioManager* audio = _audioManager.get()) audio->Invoke(music, loop);
}

void StartNextLevel::ShowButton(bool shown) {
    if (engine::ui::Button* button = _buttonStartNextLevel.get())
        button->style().visibility = shown ? engine::ui::Visibility::Visible : engine::ui::Visibility::Hidden;
}

}  // namespace game
