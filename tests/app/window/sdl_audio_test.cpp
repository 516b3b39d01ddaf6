// The SDL sound device without a sound card: voices keep their state and clips end after their
// length on the clock, so the game behaves the same with and without sound.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/backend/sdl/sdl_audio_device.h"
#include "engine/backend/sdl/sdl_keys.h"
#include "engine/input/input.h"
#include "engine/setup/engine_setup.h"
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
