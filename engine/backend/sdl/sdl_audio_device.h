#pragma once
// Sound through SDL2_mixer: each voice is one mixer channel (more are allocated as voices grow), and
// music plays on the mixer's one music stream, read from its file as it plays. Clips
// are WAV files under content/assets/sounds/<id>.wav and music ids "music/<id>" are
// content/assets/music/<id>.wav; where only <id>.ogg is there (the web build compresses music), that. Without
// a sound device (CI, Xvfb, a busy card) it stays silent but keeps every voice's state, so the game plays on
// the same.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine::sdl {

class SdlAudioDevice : public AudioDevice {
  public:
    // `clock` gives real seconds; the silent device uses it to end clips after their length. The sound
    // device is opened by OpenDevice (the backend does so after the first frame, as opening it can take
    // a tenth of a second); until then, and for good when there is none or `try_device` is false, the
    // device is silent.
    explicit SdlAudioDevice(std::function<double()> clock, bool try_device = true);
    void OpenDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, const std::string& clip, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetMuted(SoundKind kind, bool muted) override;

    bool silent() const { return !open_; }
    // Starts the looping clips that were asked for while their files were still on their way
    // (Content's awaited files) and have arrived since; the backend calls it each frame.
    void StartArrived();
    // The voice holds a looping clip that starts once its file arrives.
    bool Waiting(VoiceId voice) const;
    // The bytes of sound decoded and kept (sounds are; music is streamed), for tests.
    size_t DecodedBytes() const;

    // The file a clip id names; false for ids that are empty or climb out of the content folder.
    static bool ClipFile(const std::string& clip, std::string& path);
    // The playing time of a clip file (PCM WAV, or Ogg Vorbis when it ends in ".ogg"), or a negative
    // number when unreadable.
    static double ClipSeconds(const std::string& path);
    static double WavSeconds(const std::string& path);
    static double OggSeconds(const std::string& path);

  private:
    struct Voice {
        bool alive = false;
        bool loop = false;
        std::string clip;
        double ends = 0;  // silent device: when a non-looping clip is over
        bool waiting = false;  // a looping clip not here yet: it starts when it arrives
    };
    struct Clip {
        std::string path;
        Mix_Chunk* chunk = nullptr;
        double seconds = -1;  // negative: no readable clip
        bool read = false;
        uint32_t read_at = 0;  // Content::Arrivals() when it was looked for: a miss is looked for again after
        bool warned = false;
        bool decode_failed = false;
    };
    static bool OnItsWay(const std::string& clip);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    Clip* Load(const std::string& clip);
    // The device's side of playing and halting a voice (open only): sounds on the voice's channel,
    // music on the one stream.
    void StartOnDevice(VoiceId voice, Clip& c, const std::string& clip, bool loop);
    void HaltOnDevice(VoiceId voice);
    struct Mixer;
    // The mixer library's calls, loaded on the first need; null where it cannot be.
    static const Mixer* LoadMixer();
    static bool DeviceMayOpen();
    const Mixer* mix_ = nullptr;  // set once the device is open

    std::function<double()> clock_;
    bool try_device_ = true;
    bool tried_ = false;
    bool open_ = false;
    int channels_ = 0;
    std::vector<Voice> voices_{Voice{}};  // voice 0 is never handed out; voice v plays on channel v - 1
    std::vector<VoiceId> free_;
    std::unordered_map<std::string, Clip> clips_;
    uint32_t arrivals_seen_ = 0;
    Mix_Music* music_ = nullptr;  // the music loaded for streaming (music_clip_), at most one
    std::string music_clip_;
    VoiceId music_voice_ = 0;  // the voice the stream plays for; 0: none
};

}  // namespace engine::sdl
