#pragma once
// The register of the game's process-wide fields: one group per owner class, each with its reset beside
// it. An owner derives from its group, so its own code names a field as `Player::allCharactersDP`; any
// other subsystem names it here, as `shared::Player::allCharactersDP`, without the owner's header.
// Fields live for the whole process, are read and written on the main thread only, and hold the value
// written here until a reset puts it back. A new field goes into its owner's group and that group's
// Reset, and into tests/game/state/shared_fields_text.h, which compares a reset game with a fresh one
// (a test fails on a field missing there).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/ref.h"
#include "engine/ui/visual_element.h"
#include "game/model/save_file_list.h"

namespace game {

class GoldFlightTarget;
class Player;

namespace shared {

// Combat: the level sets, the spawner, the fighters' health.
struct Levels {
    // Position of the active level set: 0 on ordinary levels, 1 or more on a boss level.
    static inline int32_t BossLevelNumber = 0;
    // Kill count of the active set, written at every level change.
    static inline int32_t StaticGetEndLevelCount = 0;

    static void Reset() {
        BossLevelNumber = 0;
        StaticGetEndLevelCount = 0;
    }
};

struct SpawnEnemy2 {
    // The zombies in play, oldest first. Entries may refer to zombies already destroyed: readers skip them.
    static inline std::vector<engine::ObjectRef> EnemyOnScene;
    // A character stands on the field, so spawning may begin.
    static inline bool isStartSpawn = false;

    static void Reset() {
        EnemyOnScene.clear();
        isStartSpawn = false;
    }
};

struct MobsCollision {
    // The first-play pointing hint is on; the first press on any fighter ends it for good.
    static inline bool isTeacher = true;

    static void Reset() { isTeacher = true; }
};

// Characters: the character base, the roster, the touch and buff characters, the figures' animation.
struct Player {
    // Running total of the characters' damage.
    static inline float allCharactersDP = 0;
    // A level-up of some character is within its short hold.
    static inline bool IsLevelUp = false;
    // Prices and buy buttons must be checked again.
    static inline bool isCostUpdate = true;
    // Characters found in the save file, in the order found.
    static inline std::vector<engine::Ref<game::Player>> SpawnListcharacters;
    // Unlocked characters, each once, indexed by button number.
    static inline std::vector<engine::Ref<game::Player>> PlayerCharacters;
    // Highest button number restored from the save so far.
    static inline int32_t saveButtonNamber = 0;

    static void Reset() {
        allCharactersDP = 0;
        IsLevelUp = false;
        isCostUpdate = true;
        SpawnListcharacters.clear();
        PlayerCharacters.clear();
        saveButtonNamber = 0;
    }
};

// What combat marks on one character, which it sees only as an entry of PlayerCharacters: the figure
// has fallen. The character base derives from it (not a process-wide field: one per character).
struct CharacterLife {
    bool isDeath = false;  // the figure has fallen
    bool isLife = false;   // a new level began while it was down: the next purchase brings it back
};

struct ListCharacters {
    // The figures on the field, in placement order.
    static inline std::vector<engine::ObjectRef> CharactersObject;
    // The character containers of the characters panel, in character order; none until the roster starts.
    static inline std::optional<std::vector<engine::ui::ElementRef<engine::ui::VisualElement>>> _characters;
    // Button numbers of the bought characters, in purchase order (shared with the save record).
    static inline IntList CharacterNumber = MakeIntList();
    // Purchase count per character, by button number (shared with the save record).
    static inline IntList CharacterLevelNumber = MakeIntList();
    // Raised at every purchase with (button number, old damage, new damage).
    static inline engine::Event<int32_t, float, float> AllertLevelUp;
    // Buy multiplier of the main buy buttons: 1, 5, 10, 50 or 100.
    static inline int32_t CostMult = 1;
    // The record that the roster fills and saves.
    static inline std::shared_ptr<SaveFileList> _saveFile = std::make_shared<SaveFileList>();

    // Fresh list objects: a record or wallet from an earlier run may still hold the old ones.
    static void Reset() {
        CharactersObject.clear();
        _characters.reset();
        CharacterNumber = MakeIntList();
        CharacterLevelNumber = MakeIntList();
        AllertLevelUp.Clear();
        CostMult = 1;
        _saveFile = std::make_shared<SaveFileList>();
    }
};

struct TuchDamageCharacter {
    // Tap damage.
    static inline float DPS = 0;
    // A tap has hit a zombie; the touch character plays its shot.
    static inline bool isShot = false;

    static void Reset() {
        DPS = 0;
        isShot = false;
    }
};

struct BaffDamageCharacter {
    // Some character has just fired.
    static inline bool isShot = false;

    static void Reset() { isShot = false; }
};

struct AnimatorHumans {
    // The shot effect's log line has been written (once a run).
    static inline bool shotEffectLogged = false;

    static void Reset() { shotEffectLogged = false; }
};

// Economy: the start-up flags, the bonus menu, the wallet, the save file and its notice.
struct LoadScreen {
    // A saved game is still being restored: purchases are replayed for free.
    static inline bool isLoad = true;
    // Play has started: spawning, saving and purchase events are allowed.
    static inline bool isStartSpawn = false;
    // The restore is finished and the loading screen may close.
    static inline bool isEnable = false;

    static void Reset() {
        isLoad = true;
        isStartSpawn = false;
        isEnable = false;
    }
};

struct ShowStartLevelMenu {
    // All saved characters are restored, so the damage total is final.
    static inline bool isLoad = false;

    static void Reset() { isLoad = false; }
};

// Economy: where the gold pieces fly.
struct Gold {
    // The gem counter's target as last looked up (by handle, in the scene it was looked up in; no id:
    // there was none), and the frame of that look. A crowd of pieces shares one look a frame at most.
    static inline engine::Ref<GoldFlightTarget> flightTarget;
    static inline uint64_t flightTargetFrame = 0;

    static void Reset() {
        flightTarget = {};
        flightTargetFrame = 0;
    }
};

struct Wallet {
    // A pending plain number of gems to add on the next fixed step; 0 means none.
    static inline int32_t _receipts = 0;

    static void Reset() { _receipts = 0; }
};

struct SaveAndLoad {
    // A failed restore of the backup has been logged (once a run).
    static inline bool restoreFailureLogged = false;
    // The data folder the log last named at a save (once a run, again only when it changes).
    static inline std::filesystem::path loggedFolder;
    // What start-up did with a save it could not use, for the player to be told once on screen.
    enum class Trouble { None, RestoredBackup, NewGame, StuckNewGame };
    static inline Trouble trouble = Trouble::None;
    // The time of the backup that was restored.
    static inline DateTime restoredFrom;

    static void Reset() {
        restoreFailureLogged = false;
        loggedFolder.clear();
        trouble = Trouble::None;
        restoredFrom = {};
    }
};

struct SaveNotice {
    // The player has been told this run.
    static inline bool shown = false;

    static void Reset() { shown = false; }
};

// Progress: the level numbers.
struct UiTextLevel {
    // Number of the running level within its chapter, from 1 once play shows it.
    static inline int32_t _staticLevelNumber = 0;
    // Number of the running chapter, from 1.
    static inline int32_t _staticChapter = 1;

    static void Reset() {
        _staticLevelNumber = 0;
        _staticChapter = 1;
    }
};

// Presentation: the scenery.
struct RepeatBackground {
    // The scenery is moving.
    static inline bool isMove = true;

    static void Reset() { isMove = true; }
};

}  // namespace shared

// Puts every field above back to its value at process start, so each test (and each new run) starts clean.
inline void ResetGameState() {
    shared::Levels::Reset();
    shared::SpawnEnemy2::Reset();
    shared::MobsCollision::Reset();
    shared::Player::Reset();
    shared::ListCharacters::Reset();
    shared::TuchDamageCharacter::Reset();
    shared::BaffDamageCharacter::Reset();
    shared::AnimatorHumans::Reset();
    shared::LoadScreen::Reset();
    shared::ShowStartLevelMenu::Reset();
    shared::UiTextLevel::Reset();
    shared::Gold::Reset();
    shared::Wallet::Reset();
    shared::SaveAndLoad::Reset();
    shared::SaveNotice::Reset();
    shared::RepeatBackground::Reset();
}

}  // namespace game
