/*
 * Tells music from sounds by the clip id's prefix, and stands in for a real device by recording
 * what each voice is given. A voice id is an index into voices_, whose slots are never erased or
 * reused, so an old id cannot come to mean another voice.
 */
#include "engine/audio/audio_device.h"

namespace engine {

SoundKind KindOfClip(std::string_view clip) {
    return clip.rfind("music/", 0) == 0 ? SoundKind::Music : SoundKind::Sound;
}

VoiceId RecordingAudioDevice::CreateVoice() {
    voices_.push_back({true, {}, false});
    return static_cast<VoiceId>(voices_.size() - 1);
}

void RecordingAudioDevice::DestroyVoice(VoiceId voice) {
    if (voice < voices_.size()) voices_[voice] = Voice{};
}

void RecordingAudioDevice::Play(VoiceId voice, const std::string& clip, bool loop) {
    // Ignored calls leave no entry in history_ either.
    if (voice == 0 || voice >= voices_.size() || !voices_[voice].alive) return;
    voices_[voice].clip = clip;
    voices_[voice].loop = loop;
    history_.push_back({voice, clip, loop});
}

void RecordingAudioDevice::Stop(VoiceId voice) {
    if (voice < voices_.size()) voices_[voice].clip.clear();
}

bool RecordingAudioDevice::IsPlaying(VoiceId voice) const { return !Current(voice).empty(); }

std::string RecordingAudioDevice::Current(VoiceId voice) const {
    return voice < voices_.size() ? voices_[voice].clip : std::string();
}

bool RecordingAudioDevice::Looping(VoiceId voice) const { return voice < voices_.size() && voices_[voice].loop; }

void RecordingAudioDevice::FinishClips() {
    // Looping clips have no end of their own, so they stay.
    for (Voice& v : voices_)
        if (!v.loop) v.clip.clear();
}

}  // namespace engine
