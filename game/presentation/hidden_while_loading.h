#pragma once
// Keeps a UI document of the play screen (the characters panel, the sound switches) hidden while the
// loading screen is up: the loading screen itself hides only the HUD, and a shop that could be tapped
// during the restore would hand out levels for nothing, as the restore replays purchases unpaid.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_document.h"

namespace game {

class HiddenWhileLoading : public engine::Component {
  public:
    void Update() override;

    void Fields(engine::FieldVisitor& v) override { v.Field("_uIDocument", _uIDocument); }

    engine::Ref<engine::ui::UIDocument> _uIDocument;

  private:
    int shown_ = -1;  // unknown before the first frame
};

}  // namespace game
