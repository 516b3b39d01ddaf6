#pragma once
// The point gold pieces fly to ("TargetForGold"): it follows the gem icon of the HUD, which anchors
// to the screen's right edge, so that on a wider or narrower screen the gold still ends on the gem.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_document.h"

namespace game {

class GoldFlightTarget : public engine::Component {
  public:
    void LateUpdate() override;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_document", _document);
        v.Field("_element", _element);
    }

    engine::Ref<engine::ui::UIDocument> _document;
    std::string _element = "Icon_Gems";
};

}  // namespace game
