#pragma once
// Reads and writes the one save file, "gamesave.data" in the application's data folder.
// Keeps no state of its own beyond where that folder is.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/system/data_folder.h"
#include "game/model/line_damage.h"
#include "game/model/line_order.h"
#include "game/model/save_file_list.h"
#include "game/state/game_state.h"

namespace game {

class SaveAndLoad : public engine::Component, public shared::SaveAndLoad {
  public:
    static constexpr const char* kFileName = "gamesave.data";

    SaveAndLoad() = default;
    explicit SaveAndLoad(std::filesystem::path dataFolder) : _dataFolder(std::move(dataFolder)) {}

    void SetDataFolder(std::filesystem::path dataFolder) { _dataFolder = std::move(dataFolder); }
    // The process's data folder (engine::DataFolder decides which), unless this one was given its own.
    std::filesystem::path DataFolder() const {
        return _dataFolder.empty() ? engine::DataFolder::Dir() : _dataFolder;
    }
    std::filesystem::path SavePath() const { return DataFolder() / kFileName; }

    // Writes the record, once play has started; before that it is silently skipped. A failed write
    // keeps the old file and logs a warning. The first save to a folder names it in the log.
    void SaveGame(const SaveFileList& record) const;

    // A fresh, independent record, or none when there is no save (or no readable one: a missing or
    // unreadable save falls back to its backup, which is put back in its place; an unreadable one is
    // moved aside so the game starts anew when there is no backup either).
    // Lists absent from the file come back as empty lists.
    std::shared_ptr<SaveFileList> LoadGame() const;

    // The line's order beside the save (kLineOrderFileName), written when a save is, from the same
    // moment on; a failed write is a warning. Reading gives nothing for a missing file, and also (with
    // an information line) for one that cannot be read.
    void SaveLine(const LineOrder& line) const;
    std::optional<LineOrder> LoadLine() const;
    // The characters' damage beside the save (kLineDamageFileName), kept as the line's order is.
    void SaveDamage(const LineDamage& damage) const;
    std::optional<LineDamage> LoadDamage() const;

    // A save that reads but leaves nothing to play (`canMove` says no) is moved aside as a damaged one
    // is, and the backup takes its place when it can move; else both go aside and a new game starts.
    // Called before any reader at start-up. What start-up did is kept in `trouble`.
    void SetAsideIfStuck(const std::function<bool(const SaveFileList&)>& canMove) const;

  private:
    std::filesystem::path _dataFolder;
};

}  // namespace game
