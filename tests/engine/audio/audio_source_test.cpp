/*
 * Checks that an AudioSource drives one audio voice of its own through its whole life. The tests
 * set the fields of a source, start it by Play, by activation, by copying a template or by loading
 * a scene, and compare what the component reports with what the audio side of the run holds for
 * the same voice. Voice 0 means that the source has none. Destruction is checked only after a
 * frame has run.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "tests/support/engine_test.h"

namespace {
using namespace engine;

class AudioSourceTest : public testing_support::EngineTest {
  protected:
    AudioSource& Make(const std::string& clip = "shoot", bool loop = false) {
        // The fields are filled after the component has been added to an active object, and
        // playOnAwake keeps its default, so a source made here stays silent until Play is called.
        auto& s = scene().CreateObject("speaker").AddComponent<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        return s;
    }
};

TEST_F(AudioSourceTest, PlayAndStopGoToItsOwnVoice) {
    AudioSource& s = Make("shoot");
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    const VoiceId v = s.voice();
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(run->audio().Current(v), "shoot");
    EXPECT_FALSE(run->audio().Looping(v));

    // A new clip on the same source cuts the old one off.
    s.clip = "music/background_music";
    s.loop = true;
    s.Play();
    // The voice stays the same across clips, so the second Play replaces the first sound instead
    // of mixing with it.
    EXPECT_EQ(s.voice(), v);
    EXPECT_EQ(run->audio().Current(v), "music/background_music");
    EXPECT_TRUE(run->audio().Looping(v));

    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    // One entry for each of the two Play calls; Stop adds none.
    EXPECT_EQ(run->audio().History().size(), 2u);
}

TEST_F(AudioSourceTest, OnlyLoopingClipsOutliveTheirEnd) {
    AudioSource& once = Make("shoot", false);
    AudioSource& looped = Make("walk", true);
    once.Play();
    looped.Play();
    EXPECT_NE(once.voice(), looped.voice());
    // Ends the clips that play once; a looping one carries on.
    run->audio().FinishClips();
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnActivationAndDeactivationSilences) {
    GameObject& o = scene().CreateObject("music");
    // Deactivated before the component is added, so that the clip and playOnAwake are in place
    // when activation reads them.
    o.SetActive(false);
    auto& s = o.AddComponent<AudioSource>();
    s.clip = "music/background_music";
    s.loop = true;
    s.playOnAwake = true;
    run->Frame();
    EXPECT_FALSE(s.isPlaying());
    o.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    o.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, AnInactiveSourceOrAnEmptyClipPlaysNothing) {
    AudioSource& s = Make("shoot");
    s.SetEnabled(false);
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(Log::Contains("AudioSource: cannot play shoot on an inactive source", LogLevel::Warning));
    AudioSource& empty = Make("");
    empty.Play();
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_TRUE(run->audio().History().empty());
}

TEST_F(AudioSourceTest, DestroyingTheSourceReleasesItsVoice) {
    AudioSource& s = Make("music/boss_music", true);
    s.Play();
    // Read before the source is destroyed, because s must not be used afterwards.
    const VoiceId v = s.voice();
    scene().Destroy(s.object());
    run->Frame();
    EXPECT_EQ(run->audio().Current(v), "");
    run->audio().Play(v, "late", false);  // a released voice no longer plays
    EXPECT_EQ(run->audio().Current(v), "");
}

TEST_F(AudioSourceTest, EveryCopyOfATemplateHasAVoiceOfItsOwn) {
    GameObject& tmpl = scene().CreateTemplate("zombie");
    auto& t = tmpl.AddComponent<AudioSource>();
    t.clip = "zombie_walk";
    t.playOnAwake = true;
    ObjectRef a = scene().Instantiate(&tmpl);
    ObjectRef b = scene().Instantiate(&tmpl);
    auto* sa = a->GetComponent<AudioSource>();
    auto* sb = b->GetComponent<AudioSource>();
    EXPECT_TRUE(sa->isPlaying());
    EXPECT_TRUE(sb->isPlaying());
    EXPECT_NE(sa->voice(), sb->voice());
    EXPECT_EQ(t.voice(), 0u);  // the template itself never plays
    // Removing one copy must leave the voice of the other playing.
    scene().Destroy(a);
    run->Frame();
    EXPECT_TRUE(sb->isPlaying());
}

TEST_F(AudioSourceTest, SceneFilesSetClipLoopAndPlayOnAwake) {
    const auto doc = nlohmann::json::parse(R"({"objects": [{"id": "m", "name": "Music", "components": [
        {"type": "AudioSource", "fields": {"clip": "music/background_music", "loop": true, "playOnAwake": true}}]}]})");
    const SceneLoadResult r = SceneLoader::LoadJson(scene(), doc);
    ASSERT_TRUE(r.ok) << r.error;
    auto* s = r.Get<AudioSource>("m");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(run->audio().Looping(s->voice()));
}

}  // namespace
