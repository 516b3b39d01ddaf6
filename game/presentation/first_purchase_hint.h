#pragma once
// A new game opens on an empty field: nothing comes until the first character is bought. Until then the
// first card's buy button ("ButtonCharacter", the document's first) swells and shrinks softly, so a new
// player sees where to start; it rests at its own size from the first figure on (and in a restored game).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/visual_element.h"

namespace game {

class FirstPurchaseHint : public engine::Component {
  public:
    static constexpr float kDefaultPeriodSeconds = 1.1f;
    static constexpr float kDefaultGrowth = 0.12f;

    void LateUpdate() override;

    // Whether the button is being shown to the player now.
    bool Showing() const { return _showing; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_uIDocument", _uIDocument);
        v.Field("_periodSeconds", _periodSeconds);
        v.Field("_growth", _growth);
    }

    engine::Ref<engine::ui::UIDocument> _uIDocument;
    float _periodSeconds = kDefaultPeriodSeconds;
    float _growth = kDefaultGrowth;  // the scale at the swell's height, above 1

  private:
    engine::ui::ElementRef<engine::ui::Button> _button;
    float _since = 0;  // seconds of the swell so far
    bool _showing = false;
};

}  // namespace game
