#pragma once
// A scene helper for trying sounds: while A is held it raises Shoot, while S is held Walk.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/presentation/audio_manager.h"

namespace game {

class Test : public engine::Component {
  public:
    void Update() override;

    void Fields(engine::FieldVisitor& v) override { v.Field("_audioManager", _audioManager); }

    engine::Ref<AudioManager> _audioManager;
};

}  // namespace game
