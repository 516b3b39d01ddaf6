#pragma once
// The boss tint: on a boss level the moon and the backdrop turn red and a dark veil comes over the
// scene, over half a second; the next ordinary level fades them back.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class BackgraundBossAnimation : public engine::Component {
  public:
    static constexpr float kFadeSeconds = 0.5f;
    static engine::Color BossMoon() { return engine::Color::FromRgba8(166, 50, 50); }
    static engine::Color BossBackground() { return engine::Color::FromRgba8(128, 68, 68); }
    static engine::Color BossDark() { return engine::Color::FromRgba8(0, 0, 0, 50); }

    void FixedUpdate() override;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_moon", _moon);
        v.Field("_backgraund", _backgraund);
        v.Field("_dark", _dark);
        v.Field("isStartAnimation", isStartAnimation);
    }

    engine::Ref<engine::SpriteRenderer> _moon;
    engine::Ref<engine::SpriteRenderer> _backgraund;
    engine::Ref<engine::SpriteRenderer> _dark;
    // The boss tint is on.
    bool isStartAnimation = false;

  private:
    void FadeTo(engine::Color moon, engine::Color background, engine::Color dark) const;
};

}  // namespace game
