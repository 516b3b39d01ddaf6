#pragma once
// The loading screen: while a saved game is restored, the loading camera shows the loading picture
// and the play screen is hidden. When the restore reports that it is done (isEnable), the main camera
// and the play screen come back. It also owns the process-wide start-up flags the other parts read.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/time/routine.h"
#include "engine/ui/ui_document.h"
#include "game/state/game_state.h"

namespace game {

class LoadScreen : public engine::Component, public shared::LoadScreen {
  public:
    void OnEnable() override;

    // Waits for isEnable, then closes the loading screen.
    engine::Routine Load();

    // Whether the loading picture is what shows now.
    bool IsShowing() const { return _showing; }
    // A saved game is being brought back (known from activation on), not a new game started.
    bool IsReturn() const { return _returning; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_uIDocument", _uIDocument);
        v.Field("LoadCamera", LoadCamera);
        v.Field("MainCamera", MainCamera);
        v.Field("_otherDocuments", _otherDocuments);
        v.Field("_loadingDocument", _loadingDocument);
    }

    // The play screen, hidden while loading.
    engine::Ref<engine::ui::UIDocument> _uIDocument;
    engine::Ref<engine::Camera> LoadCamera;
    engine::Ref<engine::Camera> MainCamera;
    // The rest of the play screen, hidden with it (the characters panel, the sound switches): nothing
    // of it takes a tap while the restore replays purchases unpaid.
    std::vector<engine::Ref<engine::ui::UIDocument>> _otherDocuments;
    // The words over the loading picture: "Text_Loading" when a saved game comes back, "Text_NewGame"
    // when there is none to restore (a new player is not told that a line comes back).
    engine::Ref<engine::ui::UIDocument> _loadingDocument;

  private:
    void Show(bool loading);
    void ShowLoadingWords(bool returning) const;

    bool _showing = false;
    bool _returning = false;
};

}  // namespace game
