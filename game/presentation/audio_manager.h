#pragma once
// Plays sound events on the object's one sound source: game code names the event, the presets name
// the clip. A source plays one clip at a time, so each start cuts off the one before.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/presentation/audio_event.h"
#include "game/presentation/audio_preset.h"

namespace game {

class AudioManager : public engine::Component {
  public:
    // Plays the event's clip with the source's current loop setting.
    void Invoke(game::AudioEvent audioEvent);
    // Plays the event's clip with looping switched on or off.
    void Invoke(game::AudioEvent audioEvent, bool Isloop);

    engine::AudioSource* AudioSource() const { return _audioSource.get(); }
    void SetAudioSource(engine::AudioSource* source) { _audioSource = source; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_audioSource", _audioSource);
        v.Field("_audioPresets", _audioPresets);
        v.Field("_IsLoop", _IsLoop);
    }

    engine::Ref<engine::AudioSource> _audioSource;
    std::vector<AudioPreset> _audioPresets;
    bool _IsLoop = false;
};

}  // namespace game
