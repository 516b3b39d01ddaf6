// The SDL sound device without a sound card: voices keep their state and clips end after their
// length on the clock, so the game behaves the same with and without sound.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/backend/sdl/sdl_audio_device.h"
#include "engine/backend/sdl/sdl_keys.h"
#include "engine/input/input.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/content.h"
#include "engine/system/log.h"
#include "tests/support/test_content.h"

namespace {

using engine::sdl::SdlAudioDevice;

class SilentAudio : public ::testing::Test {
  protected:
    SilentAudio() {
        engine::ResetEngineState();
        engine::Log::StartCapture();
    }
    ~SilentAudio() override { engine::ResetEngineState(); }
    double now_ = 0;
    SdlAudioDevice device_{[this] { return now_; }, false};
};

TEST_F(SilentAudio, ClipsEndAfterTheirLengthAndLoopsUntilStopped) {
    ASSERT_TRUE(device_.silent());
    std::string path;
    ASSERT_TRUE(SdlAudioDevice::ClipFile("shoot", path));
    const double length = SdlAudioDevice::WavSeconds(path);
    // 16-bit mono at 22050 Hz: the data bytes over 44100 a second.
    EXPECT_NEAR(length, (std::filesystem::file_size(path) - 44) / 44100.0, 0.01);

    const engine::VoiceId a = device_.CreateVoice(), b = device_.CreateVoice();
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    device_.Play(a, "shoot", false);
    device_.Play(b, "music/background_music", true);
    now_ = length * 0.9;
    EXPECT_TRUE(device_.IsPlaying(a));
    now_ = length + 0.01;
    EXPECT_FALSE(device_.IsPlaying(a));
    now_ = 600;
    EXPECT_TRUE(device_.IsPlaying(b));
    device_.Stop(b);
    EXPECT_FALSE(device_.IsPlaying(b));
}

TEST_F(SilentAudio, UnknownClipsPlayNothingAndEndWhatPlayed) {
    const engine::VoiceId v = device_.CreateVoice();
    device_.Play(v, "walk", true);
    device_.Play(v, "no_such_sound", true);
    EXPECT_FALSE(device_.IsPlaying(v));
    EXPECT_TRUE(engine::Log::Contains("No sound clip \"no_such_sound\"", engine::LogLevel::Warning));
    std::string path;
    EXPECT_FALSE(SdlAudioDevice::ClipFile("../../etc/passwd", path));
    EXPECT_FALSE(SdlAudioDevice::ClipFile("", path));
}

// Music asked for before its file has arrived (the web build's later download) starts once it is
// here; a sound that missed it is looked for again after the arrival, and neither is warned about.
TEST_F(SilentAudio, MusicOnItsWayStartsOnceItArrivesAndAMissIsLookedForAgain) {
    std::string wav;
    ASSERT_TRUE(SdlAudioDevice::ClipFile("shoot", wav));
    std::ifstream in(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    testing_support::TestContent content;
    content.Write("later.json", R"({"files": [{"path": "assets/music/late.wav"}, {"path": "assets/sounds/late_shot.wav"},
                                              {"path": "assets/music/later_still.wav"}]})");

    const engine::VoiceId music = device_.CreateVoice(), shot = device_.CreateVoice();
    device_.Play(music, "music/late", true);
    device_.Play(shot, "late_shot", false);
    EXPECT_TRUE(device_.Waiting(music));
    EXPECT_TRUE(device_.IsPlaying(music)) << "to the game it plays, unheard for now";
    EXPECT_FALSE(device_.IsPlaying(shot)) << "a sound that would come late is left out";
    device_.StartArrived();
    EXPECT_TRUE(device_.Waiting(music));

    content.Write("assets/music/late.wav", bytes);
    content.Write("assets/sounds/late_shot.wav", bytes);
    engine::Content::Arrived();
    device_.StartArrived();
    EXPECT_FALSE(device_.Waiting(music));
    EXPECT_TRUE(device_.IsPlaying(music));
    device_.Play(shot, "late_shot", false);
    EXPECT_TRUE(device_.IsPlaying(shot));
    for (const engine::LogLine& line : engine::Log::Captured())
        EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
    // Stopped while waiting, it does not start when the file comes.
    const engine::VoiceId other = device_.CreateVoice();
    device_.Play(other, "music/later_still", true);
    device_.Stop(other);
    content.Write("assets/music/later_still.wav", bytes);
    engine::Content::Arrived();
    device_.StartArrived();
    EXPECT_FALSE(device_.IsPlaying(other));
}

// A pipe in place of a clip would block the game; a clip of gigabytes would be decoded whole. Neither
// plays, and the game carries on.
TEST_F(SilentAudio, PipesAndHugeClipsAreNoClips) {
    testing_support::TestContent content;
    content.Write("assets/sounds/small.wav", "RIFF");
    ASSERT_EQ(::mkfifo((content.dir() / "assets/sounds/pipe.wav").c_str(), 0600), 0);
    {
        std::ofstream huge(content.dir() / "assets/sounds/huge.wav", std::ios::binary);
        huge << "RIFF";
        huge.seekp((std::streamoff{65} << 20));
        huge << "end";  // a sparse file: large, yet nothing on the disk
    }
    std::string path;
    EXPECT_TRUE(SdlAudioDevice::ClipFile("small", path));
    EXPECT_FALSE(SdlAudioDevice::ClipFile("pipe", path));
    EXPECT_FALSE(SdlAudioDevice::ClipFile("huge", path));
    const engine::VoiceId v = device_.CreateVoice();
    device_.Play(v, "pipe", false);  // returns at once
    EXPECT_FALSE(device_.IsPlaying(v));
    EXPECT_TRUE(engine::Log::Contains("No sound clip \"pipe\"", engine::LogLevel::Warning));
}

TEST_F(SilentAudio, DestroyedVoicesAreSilentAndTheirIdsComeBack) {
    const engine::VoiceId v = device_.CreateVoice();
    device_.Play(v, "walk", true);
    device_.DestroyVoice(v);
    EXPECT_FALSE(device_.IsPlaying(v));
    device_.Play(v, "walk", true);  // a stale id does nothing
    EXPECT_FALSE(device_.IsPlaying(v));
    const engine::VoiceId again = device_.CreateVoice();
    EXPECT_EQ(again, v);
    EXPECT_FALSE(device_.IsPlaying(again));  // a fresh voice, not the old clip
}

// An Ogg Vorbis file as the web build writes them, cut down to what gives its length: the first page with
// the identification header (its sample rate), audio pages, and the last page whose granule position
// is the number of samples.
std::string OggPage(uint8_t type, uint64_t granule, const std::string& packet) {
    std::string page = "OggS";
    page += '\0';
    page += static_cast<char>(type);
    for (int i = 0; i < 8; ++i) page += static_cast<char>(granule >> (8 * i) & 0xff);
    page += std::string(12, '\x01');  // serial, sequence and checksum: not read
    page += static_cast<char>(1);
    page += static_cast<char>(packet.size());
    return page + packet;
}

std::string VorbisIdentification(uint32_t rate) {
    std::string p = "\x01vorbis";
    p += std::string(4, '\0');  // version
    p += '\x01';                // channels
    for (int i = 0; i < 4; ++i) p += static_cast<char>(rate >> (8 * i) & 0xff);
    p += std::string(12, '\0');  // bit rates
    p += "\xb8\x01";
    return p;
}

class OggClips : public SilentAudio {
  protected:
    OggClips() {
        std::filesystem::create_directories(dir_ / "assets" / "sounds");
        engine::Content::SetDir(dir_);
    }
    ~OggClips() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path file = dir_ / "assets" / "sounds" / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
    const std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("holdline-ogg-" + std::to_string(::getpid()));
};

TEST_F(OggClips, LengthComesFromTheSampleRateAndTheLastGranule) {
    const std::string audio(3000, 'x');
    const std::string id = OggPage(2, 0, VorbisIdentification(22050));
    struct Case {
        const char* what;
        std::string bytes;
        double seconds;
    };
    const Case cases[] = {
        {"three seconds", id + OggPage(0, 22050, audio) + OggPage(4, 3 * 22050, audio), 3.0},
        // A last page on which no packet ends carries granule -1: the page before it counts.
        {"last page continued", id + OggPage(0, 22050 * 2, audio) + OggPage(4, ~uint64_t{0}, audio), 2.0},
        {"audio that reads OggS", id + OggPage(4, 44100, audio + "OggS\x07garbage"), 2.0},
        {"not an Ogg file", std::string("RIFF") + audio, -1},
        {"no Vorbis header", OggPage(2, 0, std::string(30, 'v')) + OggPage(4, 100, audio), -1},
        {"cut short", id.substr(0, 20), -1},
        {"empty", "", -1},
    };
    for (const Case& c : cases) {
        const std::string file = Write("clip.ogg", c.bytes);
        if (c.seconds < 0)
            EXPECT_LT(SdlAudioDevice::ClipSeconds(file), 0) << c.what;
        else
            EXPECT_NEAR(SdlAudioDevice::ClipSeconds(file), c.seconds, 1e-9) << c.what;
    }
}

TEST_F(OggClips, AnOggClipStandsInForAMissingWavAndEndsAfterItsLength) {
    const std::string id = OggPage(2, 0, VorbisIdentification(22050));
    Write("beep.ogg", id + OggPage(4, 11025, std::string(200, 'x')));  // half a second
    std::string path;
    ASSERT_TRUE(SdlAudioDevice::ClipFile("beep", path));
    EXPECT_EQ(std::filesystem::path(path).filename(), "beep.ogg");
    Write("beep.wav", "RIFF");  // the authored WAV, where there is one, comes first
    ASSERT_TRUE(SdlAudioDevice::ClipFile("beep", path));
    EXPECT_EQ(std::filesystem::path(path).filename(), "beep.wav");
    std::filesystem::remove(dir_ / "assets" / "sounds" / "beep.wav");

    const engine::VoiceId v = device_.CreateVoice();
    device_.Play(v, "beep", false);
    now_ = 0.45;
    EXPECT_TRUE(device_.IsPlaying(v));
    now_ = 0.55;
    EXPECT_FALSE(device_.IsPlaying(v));
    EXPECT_FALSE(SdlAudioDevice::ClipFile("missing", path));
}

TEST(SdlKeys, MapToEngineKeyCodes) {
    EXPECT_EQ(engine::sdl::EngineKey(SDLK_a), engine::Key::A);
    EXPECT_EQ(engine::sdl::EngineKey(SDLK_s), engine::Key::S);
    EXPECT_EQ(engine::sdl::EngineKey(SDLK_SPACE), engine::Key::Space);
    EXPECT_EQ(engine::sdl::EngineKey(SDLK_ESCAPE), engine::Key::Escape);
    EXPECT_EQ(engine::sdl::EngineKey(SDLK_LCTRL), engine::Key::LeftControl);
    EXPECT_EQ(engine::sdl::EngineKey(SDLK_F1), -1);
}

}  // namespace

namespace {

// SDL's dummy sound driver: a device that plays into nothing, so that opening works without a card.
class DeferredAudio : public ::testing::Test {
  protected:
    DeferredAudio() {
        engine::ResetEngineState();
        engine::Log::StartCapture();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~DeferredAudio() override {
        unsetenv("SDL_AUDIODRIVER");
        engine::ResetEngineState();
    }
    double now_ = 0;
};

TEST_F(DeferredAudio, WhatStartedBeforeTheDeviceOpenedPlaysOnceItIs) {
    SdlAudioDevice device([this] { return now_; }, true);
    EXPECT_TRUE(device.silent());  // nothing is opened until asked
    const engine::VoiceId music = device.CreateVoice(), shot = device.CreateVoice(),
                          walk = device.CreateVoice();
    device.Play(music, "music/background_music", true);
    device.Play(shot, "shoot", false);
    device.Play(walk, "walk", false);
    now_ = 0.1;  // the shot (about 0.38 s) still sounds; the walk is stopped
    device.Stop(walk);
    device.OpenDevice();
    ASSERT_FALSE(device.silent()) << "the dummy driver did not open";
    EXPECT_TRUE(device.IsPlaying(music));
    EXPECT_TRUE(device.IsPlaying(shot));
    EXPECT_FALSE(device.IsPlaying(walk));
    device.Stop(music);
    EXPECT_FALSE(device.IsPlaying(music));
}

}  // namespace

namespace {

TEST_F(DeferredAudio, MusicIsStreamedOneAtATimeAndOnlySoundsAreDecoded) {
    SdlAudioDevice device([this] { return now_; }, true);
    device.OpenDevice();
    ASSERT_FALSE(device.silent()) << "the dummy driver did not open";
    const engine::VoiceId level = device.CreateVoice(), boss = device.CreateVoice(), shot = device.CreateVoice();
    device.Play(level, "music/background_music", true);
    device.Play(shot, "shoot", false);
    EXPECT_TRUE(device.IsPlaying(level));
    EXPECT_TRUE(device.IsPlaying(shot));
    // Half a minute of music would be megabytes of samples; the shot is a few tens of kilobytes.
    const size_t after_level = device.DecodedBytes();
    EXPECT_GT(after_level, 0u);
    EXPECT_LT(after_level, size_t{400} << 10);
    // The boss's music takes the stream over; the level's voice plays no more.
    device.Play(boss, "music/boss_music", true);
    EXPECT_TRUE(device.IsPlaying(boss));
    EXPECT_FALSE(device.IsPlaying(level));
    EXPECT_EQ(device.DecodedBytes(), after_level);
    // Switched off, music keeps its place (it plays, unheard); stopping the level's voice, which no
    // longer holds the stream, leaves the boss's music playing.
    device.SetMuted(engine::SoundKind::Music, true);
    EXPECT_TRUE(device.IsPlaying(boss));
    device.Stop(level);
    EXPECT_TRUE(device.IsPlaying(boss));
    device.DestroyVoice(boss);
    device.Play(level, "music/background_music", false);
    EXPECT_TRUE(device.IsPlaying(level));
    device.Stop(level);
    EXPECT_FALSE(device.IsPlaying(level));
    for (const engine::LogLine& line : engine::Log::Captured())
        EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
}

}  // namespace

namespace {

// ALSA given a configuration with no device in it, as on a machine without a sound card: the driver
// starts, lists nothing and cannot open.
TEST(NoSoundCard, TheMixerAndItsLibrariesAreNotLoaded) {
    if (dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD))
        GTEST_SKIP() << "an earlier test in this process loaded the mixer (ctest runs each test alone)";
    const std::filesystem::path config = std::filesystem::temp_directory_path() /
                                         ("holdline-no-card-" + std::to_string(getpid()) + ".conf");
    std::ofstream(config) << "# no devices\n";
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    engine::ResetEngineState();
    engine::Log::StartCapture();
    {
        SdlAudioDevice device([] { return 0.0; }, true);
        device.OpenDevice();
        EXPECT_TRUE(device.silent());
        const engine::VoiceId shot = device.CreateVoice();
        device.Play(shot, "shoot", false);
        EXPECT_TRUE(device.IsPlaying(shot));  // silent, yet it keeps the clip's state
    }
    EXPECT_EQ(dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "the mixer was loaded for a device that could not open";
    bool told = false;
    for (const engine::LogLine& line : engine::Log::Captured())
        told = told || line.text == "No sound device: the game plays silently";
    EXPECT_TRUE(told);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("ALSA_CONFIG_PATH");
    std::filesystem::remove(config);
    engine::ResetEngineState();
}

}  // namespace
