#pragma once
// A sound source: plays one clip at a time on its own voice of the world's audio device. Starting a
// clip ends the one before. The voice is taken when first needed and given back on destruction.
//
//   source.clip = "shoot"; source.loop = false; source.Play();
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
  public:
    std::string clip;  // a sound id ("shoot") or a music id ("music/background_music")
    bool loop = false;
    bool playOnAwake = false;  // play each time the source becomes active and enabled

    AudioSource() = default;
    AudioSource(const AudioSource& other);  // a copy gets a voice of its own

    void Fields(FieldVisitor& v) override {
        v.Field("clip", clip);
        v.Field("loop", loop);
        v.Field("playOnAwake", playOnAwake);
    }

    void OnEnable() override;
    void OnDisable() override;  // an inactive source is silent
    void OnDestroy() override;  // gives the voice back

    // Plays `clip` from the start with the current `loop`; nothing when the clip is empty or the
    // source is not active and enabled.
    void Play();
    void Stop();
    bool isPlaying() const;
    VoiceId voice() const { return voice_; }  // 0 before the first Play

  private:
    void ReleaseVoice();
    AudioDevice* Device() const;
    VoiceId voice_ = 0;
};

}  // namespace engine
