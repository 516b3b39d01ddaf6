/*
 * Turns component events into calls on the world's audio device, with voice_ as the link and 0
 * meaning no voice is held. Play takes a voice on first use, Stop keeps it for the next Play, and
 * ReleaseVoice hands it back.
 */
#include "engine/audio/audio_source.h"

#include "engine/system/log.h"
#include "engine/time/world.h"

namespace engine {

// voice_ is left out and stays 0. With a shared id, each source would cut off the other's clips.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), loop(other.loop), playOnAwake(other.playOnAwake) {}

AudioDevice* AudioSource::Device() const {
    World* w = scene().world();
    return w ? &w->audio() : nullptr;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoice();
}

void AudioSource::Play() {
    if (clip.empty()) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play " + clip + " on an inactive source");
        return;
    }
    AudioDevice* device = Device();
    if (!device) return;
    if (voice_ == 0) voice_ = device->CreateVoice();
    device->Play(voice_, clip, loop);
}

void AudioSource::Stop() {
    if (voice_ == 0) return;
    if (AudioDevice* device = Device()) device->Stop(voice_);
}

bool AudioSource::isPlaying() const {
    AudioDevice* device = voice_ ? Device() : nullptr;
    return device && device->IsPlaying(voice_);
}

void AudioSource::ReleaseVoice() {
    if (voice_ == 0) return;
    if (AudioDevice* device = Device()) {
        device->Stop(voice_);
        device->DestroyVoice(voice_);
    }
    voice_ = 0;
}

}  // namespace engine
