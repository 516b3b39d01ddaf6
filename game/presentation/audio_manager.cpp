/*
 * Scans the presets for an event and starts each match on the single source, so among duplicates
 * the last preset wins. The looping overload sets the source's loop flag before Play, and that
 * setting carries over to later one-argument calls.
 */
#include "game/presentation/audio_manager.h"

namespace game {

void AudioManager::Invoke(game::AudioEvent audioEvent) {
    engine::AudioSource* source = _audioSource.get();
    if (!source) return;
    for (const AudioPreset& preset : _audioPresets) {
        if (preset.AudioEvent != audioEvent) continue;
        source->clip = preset.AudioClip;
        source->Play();
    }
}

void AudioManager::Invoke(game::AudioEvent audioEvent, bool Isloop) {
    _IsLoop = Isloop;
    engine::AudioSource* source = _audioSource.get();
    if (!source) return;
    for (const AudioPreset& preset : _audioPresets) {
        if (preset.AudioEvent != audioEvent) continue;
        source->clip = preset.AudioClip;
        source->loop = _IsLoop;
        source->Play();
    }
}

}  // namespace game
