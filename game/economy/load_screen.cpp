/*
 * On activation this looks for a save on disk, picks the matching words, switches to the loading
 * view and starts a routine that checks isEnable frame by frame. Once the flag is set, the routine
 * clears isLoad and brings the main camera and the play documents back. The disk check only
 * chooses the words and the IsReturn answer; it reads no save.
 */
#include "game/economy/load_screen.h"

#include <filesystem>
#include <system_error>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/economy/save_and_load.h"
#include "game/model/save_file_io.h"

namespace game {

namespace {

// A saved game to bring back: the save file, or the backup a restore falls back to.
bool SavedGameExists(const engine::Scene& scene) {
    // Without a SaveAndLoad in the scene, or with no data folder, the start counts as a new game.
    const SaveAndLoad* access = scene.FindFirst<SaveAndLoad>();
    if (!access || access->DataFolder().empty()) return false;
    // With an error code, exists answers false on a file system error instead of throwing.
    std::error_code error;
    return std::filesystem::exists(access->SavePath(), error) ||
           std::filesystem::exists(SaveBackupPath(access->SavePath()), error);
}

}  // namespace

void LoadScreen::OnEnable() {
    // Asked once per activation, so IsReturn keeps its answer even if the save files change during
    // the restore.
    _returning = SavedGameExists(scene());
    ShowLoadingWords(_returning);
    Show(true);
    StartRoutine(Load());
}

engine::Routine LoadScreen::Load() {
    while (!isEnable) co_await engine::NextFrame{};
    // A flag already set on entry skips the wait above.
    isLoad = false;
    Show(false);
    co_await engine::NextFrame{};
}

void LoadScreen::ShowLoadingWords(bool returning) const {
    engine::ui::UIDocument* document = _loadingDocument.get();
    engine::ui::VisualElement* root = document ? document->rootVisualElement() : nullptr;
    if (!root) return;
    if (engine::ui::VisualElement* back = root->Q("Text_Loading"))
        back->style().display = returning ? engine::ui::Display::Flex : engine::ui::Display::None;
    if (engine::ui::VisualElement* fresh = root->Q("Text_NewGame"))
        fresh->style().display = returning ? engine::ui::Display::None : engine::ui::Display::Flex;
}

void LoadScreen::Show(bool loading) {
    _showing = loading;
    // A camera switched off takes its object with it: the loading picture hangs under the loading camera.
    if (engine::Camera* main = MainCamera.get()) main->gameObject().SetActive(!loading);
    if (engine::Camera* load = LoadCamera.get()) load->gameObject().SetActive(loading);
    // The play documents take the opposite state of the loading camera.
    const engine::ui::Display display = loading ? engine::ui::Display::None : engine::ui::Display::Flex;
    if (engine::ui::UIDocument* hud = _uIDocument.get()) hud->rootVisualElement()->style().display = display;
    for (const engine::Ref<engine::ui::UIDocument>& other : _otherDocuments)
        if (engine::ui::UIDocument* document = other.get())
            document->rootVisualElement()->style().display = display;
}

}  // namespace game
