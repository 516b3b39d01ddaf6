#pragma once
// The sound seam. Each sound source component owns one voice; a voice plays one clip at a time.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using VoiceId = uint32_t;

// Sounds and music are switched off apart (the player's switches). Music ids start with "music/".
enum class SoundKind { Sound, Music };
SoundKind KindOfClip(std::string_view clip);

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

    // A kind switched off goes quiet at once and stays quiet, but its voices play on unheard: the game
    // sees the same clips playing either way, and music switched back on goes on where it is.
    virtual void SetMuted(SoundKind kind, bool muted) { muted_[static_cast<int>(kind)] = muted; }
    bool Muted(SoundKind kind) const { return muted_[static_cast<int>(kind)]; }
    bool Audible(const std::string& clip) const { return !clip.empty() && !Muted(KindOfClip(clip)); }

  private:
    bool muted_[2] = {false, false};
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

    // What the voice plays now ("" when it plays nothing, even unheard), and every start in order.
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
