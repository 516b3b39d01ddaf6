#include "game/economy/save_and_load.h"

#include <system_error>

#include "engine/system/log.h"
#include "game/economy/load_screen.h"
#include "game/model/save_file_io.h"

namespace game {
namespace {

void FillAbsentLists(SaveFileList& record) {
    for (IntList* list : {&record.CharacterNumber, &record.CharacterLevelNumber, &record.Coins})
        if (!*list) *list = MakeIntList();
}

}  // namespace

void SaveAndLoad::SaveGame(const SaveFileList& record) const {
    if (!LoadScreen::isStartSpawn) return;
    // Where the save goes is said once, not at every save of the run.
    if (DataFolder() != loggedFolder) {
        loggedFolder = DataFolder();
        engine::Log::Info(loggedFolder.string());
    }
    const SaveWriteResult result = WriteSaveFileAtomic(SavePath(), record);
    if (!result.backupWarning.empty())
        engine::Log::Warning("Save backup not refreshed: " + result.backupWarning);
    if (!result.ok) engine::Log::Warning("Game not saved, the previous save is kept: " + result.error);
}

void SaveAndLoad::SaveLine(const LineOrder& line) const {
    if (!LoadScreen::isStartSpawn) return;
    if (const std::string error = WriteLineOrder(DataFolder() / kLineOrderFileName, line); !error.empty())
        engine::Log::Warning("Line order not saved: " + error);
}

std::optional<LineOrder> SaveAndLoad::LoadLine() const {
    const std::filesystem::path file = DataFolder() / kLineOrderFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::string error;
    std::optional<LineOrder> line = ReadLineOrder(file, error);
    if (!line) engine::Log::Info("Line order not read, the figures stand as bought: " + error);
    return line;
}

void SaveAndLoad::SaveDamage(const LineDamage& damage) const {
    if (!LoadScreen::isStartSpawn) return;
    if (const std::string error = WriteLineDamage(DataFolder() / kLineDamageFileName, damage); !error.empty())
        engine::Log::Warning("Damage not saved: " + error);
}

std::optional<LineDamage> SaveAndLoad::LoadDamage() const {
    const std::filesystem::path file = DataFolder() / kLineDamageFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::string error;
    std::optional<LineDamage> damage = ReadLineDamage(file, error);
    if (!damage) engine::Log::Info("Damage not read, the line is rebuilt from its purchases: " + error);
    return damage;
}

std::shared_ptr<SaveFileList> SaveAndLoad::LoadGame() const {
    const std::filesystem::path file = SavePath();
    SaveReadResult main = ReadSaveFile(file);
    if (main) {
        FillAbsentLists(*main.record);
        return main.record;
    }
    // Missing also means a link to nothing: the backup is the save then, as it is for a damaged one.
    std::error_code ec;
    const bool missing = !std::filesystem::exists(file, ec);
    const std::filesystem::path backupFile = SaveBackupPath(file);
    SaveReadResult backup;
    if (std::filesystem::exists(backupFile, ec)) backup = ReadSaveFile(backupFile);
    if (missing && !backup) return nullptr;  // a new game

    std::string where;
    bool outOfTheWay = missing;
    if (!missing) {
        // Keep the damaged file for a later look instead of letting the next save overwrite it.
        std::string moveError;
        const std::filesystem::path aside = MoveSaveFileAside(file, &moveError);
        outOfTheWay = !aside.empty();
        where = outOfTheWay ? "moved to " + aside.string() : "could not move it aside (" + moveError + ")";
    }
    if (!backup) {
        engine::Log::Warning("Save file unreadable (" + main.error + "), " + where + "; starting a new game");
        trouble = Trouble::NewGame;
        return nullptr;
    }
    // Put the good backup back in place, so that every later read agrees; only once the damaged
    // file is out of the way. A failed restore (a full disk) is said once: every reader at start-up
    // tries it again.
    if (outOfTheWay) {
        const SaveWriteResult restored = WriteSaveFileAtomic(file, *backup.record);
        if (!restored.ok && !restoreFailureLogged) {
            restoreFailureLogged = true;
            engine::Log::Warning("Could not put the backup back in place of the save file: " + restored.error);
        }
    }
    if (missing)
        engine::Log::Warning("Save file missing; loaded the backup");
    else
        engine::Log::Warning("Save file unreadable (" + main.error + "), " + where + "; loaded the backup");
    trouble = Trouble::RestoredBackup;
    restoredFrom = backup.record->oldTime;
    FillAbsentLists(*backup.record);
    return backup.record;
}

void SaveAndLoad::SetAsideIfStuck(const std::function<bool(const SaveFileList&)>& canMove) const {
    const std::filesystem::path file = SavePath();
    SaveReadResult main = ReadSaveFile(file);
    if (!main) return;  // missing or unreadable: the readers deal with it
    FillAbsentLists(*main.record);
    if (canMove(*main.record)) return;
    std::string moveError;
    const std::filesystem::path aside = MoveSaveFileAside(file, &moveError);
    if (aside.empty()) {
        engine::Log::Warning("Save file leaves nothing to play, and could not be moved aside (" + moveError +
                             "); it is played as it is");
        return;
    }
    const std::string why = "Save file leaves nothing to play (no character to restore, fewer gems than the first purchase), moved to " +
                            aside.string();
    const std::filesystem::path backupFile = SaveBackupPath(file);
    std::error_code ec;
    if (std::filesystem::exists(backupFile, ec)) {
        SaveReadResult backup = ReadSaveFile(backupFile);
        if (backup) FillAbsentLists(*backup.record);
        if (backup && canMove(*backup.record) && WriteSaveFileAtomic(file, *backup.record).ok) {
            engine::Log::Warning(why + "; loaded the backup");
            trouble = Trouble::RestoredBackup;
            restoredFrom = backup.record->oldTime;
            return;
        }
        // A backup that cannot move (or be put back) would be read in place of the missing save.
        MoveSaveFileAside(backupFile, nullptr);
    }
    engine::Log::Warning(why + "; starting a new game");
    trouble = Trouble::StuckNewGame;
}

}  // namespace game
