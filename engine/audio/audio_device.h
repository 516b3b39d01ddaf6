#pragma once
// The sound seam. Each sound source component owns one voice; a voice plays one clip at a time.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

using VoiceId = uint32_t;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Starting a clip ends whatever the voice played. `clip` is a sound id ("shoot") or a music id
    // ("music/background_music"); an unknown clip plays nothing.
    virtual void Play(VoiceId voice, const std::string& clip, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

// The headless device: remembers what each voice plays, for tests.
class RecordingAudioDevice : public AudioDevice {
public:
    struct Play {
        VoiceId voice;
        std::string clip;
        bool loop;
    };
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, const std::string& clip, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;

    // What the voice plays now ("" when silent), and every start in order.
    std::string Current(VoiceId voice) const;
    bool Looping(VoiceId voice) const;
    const std::vector<struct Play>& History() const { return history_; }
    // Ends the non-looping clips, as if they had played out.
    void FinishClips();

private:
    struct Voice {
        bool alive = false;
        std::string clip;
        bool loop = false;
    };
    std::vector<Voice> voices_{Voice{}};  // voice 0 is never handed out
    std::vector<struct Play> history_;
};

}  // namespace engine
