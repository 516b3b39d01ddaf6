#pragma once
// One sound event and the clip it plays, as the scene assigns them.
#include <string>

#include "engine/core/fields.h"
#include "game/presentation/audio_event.h"

namespace game {

struct AudioPreset {
    game::AudioEvent AudioEvent = game::AudioEvent::Start;
    std::string AudioClip;  // a sound id ("zombie_attack") or a music id ("music/boss_music")

    void Fields(engine::FieldVisitor& v) {
        v.Field("AudioEvent", AudioEvent);
        v.Field("AudioClip", AudioClip);
    }
};

}  // namespace game
