#include "engine/backend/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <type_traits>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "engine/system/content.h"
#include "engine/system/log.h"

namespace engine::sdl {

namespace {

uint32_t ReadLe32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// ALSA prints its own lines on standard error when it finds no sound card (a server, CI, Xvfb); the
// game already says once that it plays silently. SDL loads the same ALSA library, so a handler set on
// it here quiets those lines for SDL too. Nothing happens where ALSA is absent.
#if defined(__linux__)
extern "C" void IgnoreAlsaLine(const char*, int, const char*, int, const char*, ...) {}
#endif

void QuietAlsa() {
#if defined(__linux__)
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler) set_handler(IgnoreAlsaLine);
    // The library stays loaded: SDL keeps using it, and the handler lives in it.
#endif
}

}  // namespace

// SDL2_mixer's calls as the device makes them. On Linux the library, with the forty-odd libraries it
// brings (MIDI synthesis, trackers, decoders the game never uses), is loaded when a sound device opens:
// after the first frame, and never where there is none. Elsewhere (the browser build) it is linked in.
struct SdlAudioDevice::Mixer {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_PlayChannel) PlayChannel;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_LoadWAV) LoadWAV;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_LoadMUS) LoadMUS;
    decltype(&Mix_FreeMusic) FreeMusic;
    decltype(&Mix_PlayMusic) PlayMusic;
    decltype(&Mix_HaltMusic) HaltMusic;
    decltype(&Mix_PlayingMusic) PlayingMusic;
    decltype(&Mix_VolumeMusic) VolumeMusic;
};

const SdlAudioDevice::Mixer* SdlAudioDevice::LoadMixer() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    static const Mixer* loaded = []() -> const Mixer* {
        void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;  // it stays loaded for the process once it is
        static Mixer m{};
        bool all = true;
        const auto find = [&](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
            all = all && call;
        };
        find(m.OpenAudio, "Mix_OpenAudio");
        find(m.CloseAudio, "Mix_CloseAudio");
        find(m.AllocateChannels, "Mix_AllocateChannels");
        find(m.Volume, "Mix_Volume");
        find(m.PlayChannel, "Mix_PlayChannel");
        find(m.HaltChannel, "Mix_HaltChannel");
        find(m.Playing, "Mix_Playing");
        find(m.LoadWAV, "Mix_LoadWAV");
        find(m.FreeChunk, "Mix_FreeChunk");
        find(m.LoadMUS, "Mix_LoadMUS");
        find(m.FreeMusic, "Mix_FreeMusic");
        find(m.PlayMusic, "Mix_PlayMusic");
        find(m.HaltMusic, "Mix_HaltMusic");
        find(m.PlayingMusic, "Mix_PlayingMusic");
        find(m.VolumeMusic, "Mix_VolumeMusic");
        return all ? &m : nullptr;
    }();
    return loaded;
#else
    static const Mixer linked{&Mix_OpenAudio,   &Mix_CloseAudio, &Mix_AllocateChannels, &Mix_Volume,
                              &Mix_PlayChannel, &Mix_HaltChannel, &Mix_Playing,       &Mix_LoadWAV,
                              &Mix_FreeChunk,   &Mix_LoadMUS,    &Mix_FreeMusic,        &Mix_PlayMusic,
                              &Mix_HaltMusic,   &Mix_PlayingMusic, &Mix_VolumeMusic};
    return &linked;
#endif
}

// A driver that lists no device (ALSA with no card: a server, CI, Xvfb) still starts, and only opening
// says whether there is sound; it is tried here, so that the mixer's libraries (several megabytes of
// pages) are not loaded for a device that cannot open. A driver that lists devices opens once, in the
// mixer.
bool SdlAudioDevice::DeviceMayOpen() {
    if (SDL_GetNumAudioDevices(0) != 0) return true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (probe == 0) return false;
    SDL_CloseAudioDevice(probe);
    return true;
}

SdlAudioDevice::SdlAudioDevice(std::function<double()> clock, bool try_device)
    : clock_(std::move(clock)), try_device_(try_device) {}

void SdlAudioDevice::OpenDevice() {
    if (!try_device_ || tried_) return;
    tried_ = true;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("No sound device: the game plays silently");
        return;
    }
    if (!DeviceMayOpen()) {
        Log::Info("No sound device: the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mix_ = LoadMixer();
    if (!mix_) {
        Log::Info("No sound library (SDL2_mixer): the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    if (mix_->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info("No sound device: the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    channels_ = mix_->AllocateChannels(std::max<int>(16, static_cast<int>(voices_.size())));
    // What started before the device was there (the first frame's music) starts now.
    for (VoiceId id = 1; id < voices_.size(); ++id) {
        Voice& v = voices_[id];
        if (!v.alive || v.clip.empty() || v.waiting || !(v.loop || clock_() < v.ends)) continue;
        if (Clip* c = Load(v.clip)) StartOnDevice(id, *c, v.clip, v.loop);
    }
}

void SdlAudioDevice::StartOnDevice(VoiceId voice, Clip& c, const std::string& clip, bool loop) {
    const int volume = Audible(clip) ? MIX_MAX_VOLUME : 0;
    if (KindOfClip(clip) == SoundKind::Music) {
        // Music is streamed from its file, a few kilobytes at a time, rather than decoded whole (half a
        // minute is 5 MB of samples). One plays at a time: a second replaces the first.
        if (music_clip_ != clip) {
            mix_->HaltMusic();
            if (music_) mix_->FreeMusic(music_);
            music_ = c.decode_failed ? nullptr : mix_->LoadMUS(c.path.c_str());
            music_clip_ = music_ ? clip : std::string();
            if (!music_ && !c.decode_failed) {
                c.decode_failed = true;
                Log::Warning("Music \"" + clip + "\" does not play: " + SDL_GetError());
            }
        }
        if (!music_) return;
        music_voice_ = voice;
        mix_->VolumeMusic(volume);
        mix_->PlayMusic(music_, loop ? -1 : 1);
        return;
    }
    if (!c.chunk) return;
    mix_->Volume(static_cast<int>(voice) - 1, volume);
    mix_->PlayChannel(static_cast<int>(voice) - 1, c.chunk, loop ? -1 : 0);
}

void SdlAudioDevice::HaltOnDevice(VoiceId voice) {
    if (!open_) return;
    mix_->HaltChannel(static_cast<int>(voice) - 1);
    if (voice == music_voice_) {
        mix_->HaltMusic();
        music_voice_ = 0;
    }
}

size_t SdlAudioDevice::DecodedBytes() const {
    size_t bytes = 0;
    for (const auto& [id, clip] : clips_)
        if (clip.chunk) bytes += clip.chunk->alen;
    return bytes;
}

void SdlAudioDevice::SetMuted(SoundKind kind, bool muted) {
    AudioDevice::SetMuted(kind, muted);
    if (!open_) return;
    for (VoiceId id = 1; id < voices_.size(); ++id) {
        const Voice& v = voices_[id];
        if (v.alive && !v.clip.empty() && KindOfClip(v.clip) == kind)
            mix_->Volume(static_cast<int>(id) - 1, muted ? 0 : MIX_MAX_VOLUME);
    }
    if (kind == SoundKind::Music) mix_->VolumeMusic(muted ? 0 : MIX_MAX_VOLUME);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (open_) {
        mix_->HaltChannel(-1);
        mix_->HaltMusic();
    }
    if (music_) mix_->FreeMusic(music_);
    for (auto& [id, clip] : clips_)
        if (clip.chunk) mix_->FreeChunk(clip.chunk);
    if (open_) {
        mix_->CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

VoiceId SdlAudioDevice::CreateVoice() {
    VoiceId id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<VoiceId>(voices_.size());
        voices_.emplace_back();
    }
    voices_[id] = Voice{};
    voices_[id].alive = true;
    if (open_ && static_cast<int>(id) > channels_) {
        // Grow in steps so that a crowd of zombies does not reallocate the mixer every spawn.
        channels_ = mix_->AllocateChannels(std::max<int>(static_cast<int>(id), channels_ * 2));
    }
    return id;
}

void SdlAudioDevice::DestroyVoice(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    HaltOnDevice(voice);
    *v = Voice{};
    free_.push_back(voice);
}

void SdlAudioDevice::Play(VoiceId voice, const std::string& clip, bool loop) {
    Voice* v = Find(voice);
    if (!v) return;
    HaltOnDevice(voice);
    v->clip.clear();
    v->loop = false;
    v->waiting = false;
    Clip* c = Load(clip);
    if (!c) {
        // Music still on its way plays once it is here; a sound that came late would be out of place.
        if (loop && OnItsWay(clip)) {
            v->clip = clip;
            v->loop = true;
            v->waiting = true;
        }
        return;
    }
    v->clip = clip;
    v->loop = loop;
    v->ends = clock_() + std::max(0.0, c->seconds);
    if (open_) StartOnDevice(voice, *c, clip, loop);
}

void SdlAudioDevice::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    HaltOnDevice(voice);
    v->clip.clear();
    v->loop = false;
    v->waiting = false;
}

bool SdlAudioDevice::Waiting(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->waiting;
}

void SdlAudioDevice::StartArrived() {
    if (arrivals_seen_ == Content::Arrivals()) return;
    arrivals_seen_ = Content::Arrivals();
    for (VoiceId id = 1; id < voices_.size(); ++id) {
        const Voice& v = voices_[id];
        if (!v.alive || !v.waiting) continue;
        const std::string clip = v.clip;
        if (Load(clip)) Play(id, clip, true);
    }
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v || v->clip.empty()) return false;
    if (v->waiting) return true;  // to the game it plays, unheard for now
    if (open_ && KindOfClip(v->clip) == SoundKind::Music) return voice == music_voice_ && mix_->PlayingMusic() != 0;
    if (open_) return mix_->Playing(static_cast<int>(voice) - 1) != 0;
    return v->loop || clock_() < v->ends;
}

SdlAudioDevice::Voice* SdlAudioDevice::Find(VoiceId voice) {
    if (voice == 0 || voice >= voices_.size() || !voices_[voice].alive) return nullptr;
    return &voices_[voice];
}

const SdlAudioDevice::Voice* SdlAudioDevice::Find(VoiceId voice) const {
    if (voice == 0 || voice >= voices_.size() || !voices_[voice].alive) return nullptr;
    return &voices_[voice];
}

namespace {
constexpr std::uintmax_t kMaxClipBytes = std::uintmax_t{64} << 20;
}  // namespace

namespace {
std::string ClipStem(const std::string& clip) {
    static constexpr std::string_view kMusic = "music/";
    return clip.rfind(kMusic, 0) == 0 ? "assets/music/" + clip.substr(kMusic.size()) : "assets/sounds/" + clip;
}
}  // namespace

bool SdlAudioDevice::OnItsWay(const std::string& clip) {
    if (clip.empty()) return false;
    const std::string stem = ClipStem(clip);
    return Content::Awaited(stem + ".wav") || Content::Awaited(stem + ".ogg");
}

bool SdlAudioDevice::ClipFile(const std::string& clip, std::string& path) {
    if (clip.empty()) return false;
    const std::string stem = ClipStem(clip);
    // WAV as authored; Ogg Vorbis where a build compressed it (the web build does so for music).
    for (const char* extension : {".wav", ".ogg"}) {
        std::filesystem::path file;
        if (!Content::Resolve(stem + extension, file)) return false;
        // A pipe would block the game for ever; a clip far larger than any the game has (a few minutes of
        // music are 30 MB) is decoded whole into memory.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (std::filesystem::file_size(file, ec) > kMaxClipBytes) return false;
        path = file.string();
        return true;
    }
    return false;
}

double SdlAudioDevice::ClipSeconds(const std::string& path) {
    const bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    return ogg ? OggSeconds(path) : WavSeconds(path);
}

double SdlAudioDevice::OggSeconds(const std::string& path) {
    // The first page holds the Vorbis identification header (its sample rate); the last page's
    // granule position is the number of samples in the stream.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return -1;
    const std::streamoff size = in.tellg();
    unsigned char first[27 + 255 + 16] = {};
    const std::streamoff head = std::min<std::streamoff>(size, sizeof first);
    in.seekg(0);
    if (head < 27 || !in.read(reinterpret_cast<char*>(first), head)) return -1;
    if (std::memcmp(first, "OggS", 4) != 0 || 27 + first[26] + 16 > head) return -1;
    const unsigned char* packet = first + 27 + first[26];
    if (packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0) return -1;
    const uint32_t rate = ReadLe32(packet + 12);
    if (rate == 0) return -1;
    // A page is at most 65307 bytes, so the last one starts within that distance of the end.
    const std::streamoff tail_size = std::min<std::streamoff>(size, 65307 + 27);
    std::string tail(static_cast<size_t>(tail_size), '\0');
    in.seekg(size - tail_size);
    if (!in.read(tail.data(), tail_size)) return -1;
    for (size_t at = tail.rfind("OggS"); at != std::string::npos;
         at = at ? tail.rfind("OggS", at - 1) : std::string::npos) {
        if (at + 14 > tail.size() || tail[at + 4] != 0) continue;  // not a page header (version 0)
        uint64_t granule = 0;
        for (int i = 7; i >= 0; --i) granule = granule << 8 | static_cast<unsigned char>(tail[at + 6 + i]);
        if (granule == ~uint64_t{0}) continue;  // a page on which no packet ends
        return static_cast<double>(granule) / rate;
    }
    return -1;
}

double SdlAudioDevice::WavSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), 12)) return -1;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return -1;
    uint32_t byte_rate = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const uint32_t size = ReadLe32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return -1;
            byte_rate = ReadLe32(fmt + 8);
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            return byte_rate ? static_cast<double>(size) / byte_rate : -1;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return -1;
}

SdlAudioDevice::Clip* SdlAudioDevice::Load(const std::string& clip) {
    Clip& c = clips_[clip];
    if (!c.read || (c.seconds < 0 && c.read_at != Content::Arrivals())) {
        c.read = true;
        c.read_at = Content::Arrivals();
        if (ClipFile(clip, c.path)) c.seconds = ClipSeconds(c.path);
        if (c.seconds < 0 && !c.warned && !OnItsWay(clip)) {
            c.warned = true;
            Log::Warning("No sound clip \"" + clip + "\"");
        }
    }
    if (c.seconds < 0) return nullptr;
    if (open_ && !c.chunk && !c.decode_failed && KindOfClip(clip) == SoundKind::Sound) {
        c.chunk = mix_->LoadWAV(c.path.c_str());
        if (!c.chunk) {
            c.decode_failed = true;
            Log::Warning("Sound clip \"" + clip + "\" does not play: " + SDL_GetError());
        }
    }
    return &c;
}

}  // namespace engine::sdl
