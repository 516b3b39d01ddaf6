/*
 * Checks how the audio manager turns an event into a clip on its one audio source. Invoke goes
 * through the preset list and starts what is listed for the event, so every start replaces what
 * the same voice played before. The tests read the voice's current clip, its loop flag and the
 * history of starts from the test run's audio.
 */
#include "game/presentation/audio_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/system/log.h"
#include "game/presentation/audio_test.h"
#include "tests/support/engine_test.h"

namespace game {
namespace {

class AudioManagerTest : public testing_support::EngineTest {
  protected:
    AudioManagerTest() {
        engine::GameObject& holder = scene().CreateObject("Speaker");
        source = &holder.AddComponent<engine::AudioSource>();
        manager = &holder.AddComponent<AudioManager>();
        manager->_audioSource = source;
        // ZombieAttack is listed twice and Death not at all; the tests below rely on both.
        manager->_audioPresets = {{AudioEvent::BossPreview, "music/boss_preview"},
                                  {AudioEvent::BackgroundMusic, "music/background_music"},
                                  {AudioEvent::Shoot, "shoot"},
                                  {AudioEvent::Walk, "walk"},
                                  {AudioEvent::ZombieAttack, "click"},
                                  {AudioEvent::ZombieAttack, "zombie_attack"}};
    }
    std::string Playing() const { return run->audio().Current(source->voice()); }

    engine::AudioSource* source = nullptr;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, AnEventWithoutAPresetLeavesTheSourceAsItWas) {
    manager->Invoke(AudioEvent::Shoot);
    manager->Invoke(AudioEvent::Death);
    EXPECT_EQ(Playing(), "shoot");
}

TEST_F(AudioManagerTest, OfTwoPresetsForOneEventTheLastKeepsPlaying) {
    manager->Invoke(AudioEvent::ZombieAttack);
    EXPECT_EQ(Playing(), "zombie_attack");
    ASSERT_GE(run->audio().History().size(), 2u);
    // The history's last entry is zombie_attack and the one before it click: both presets were
    // started, in list order. The size check above keeps this index inside the history.
    EXPECT_EQ(run->audio().History().end()[-2].clip, "click");
}

TEST_F(AudioManagerTest, LoopedMusicCutsThePreviewOffAndKeepsItsLoopForLaterCalls) {
    manager->Invoke(AudioEvent::BossPreview, false);
    EXPECT_FALSE(run->audio().Looping(source->voice()));
    manager->Invoke(AudioEvent::BackgroundMusic, true);
    EXPECT_EQ(Playing(), "music/background_music");
    EXPECT_TRUE(run->audio().Looping(source->voice()));
    EXPECT_TRUE(manager->_IsLoop);
    manager->Invoke(AudioEvent::Walk);  // the one-argument call keeps the source's loop setting
    EXPECT_TRUE(run->audio().Looping(source->voice()));
}

TEST_F(AudioManagerTest, TheTestComponentRaisesShootAndWalkWhileItsKeysAreHeld) {
    engine::GameObject& keys = scene().CreateObject("Keys");
    keys.AddComponent<game::Test>()._audioManager = manager;
    run->Key(engine::Key::A, true);
    EXPECT_EQ(Playing(), "shoot");
    EXPECT_TRUE(engine::Log::Contains("Жмём пробел"));
    // Counted after the key press has already started the clip, so the two frames below account
    // for exactly two more starts.
    const size_t starts = run->audio().History().size();
    run->Frames(2);
    EXPECT_EQ(run->audio().History().size(), starts + 2);  // a held key restarts the clip every frame
    // A is released before S goes down, since a held key goes on raising its event and shoot would
    // be started again alongside walk.
    run->Key(engine::Key::A, false);
    run->Key(engine::Key::S, true);
    EXPECT_EQ(Playing(), "walk");
}

}  // namespace
}  // namespace game
