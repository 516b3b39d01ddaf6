#include "game/presentation/sound_switches.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/system/preferences.h"
#include "engine/ui/ui_document.h"
#include "game/economy/load_screen.h"
#include "game/state/game_state.h"
#include "tests/engine/system/data_dir_test.h"

namespace game {
namespace {

// The play screen's switches as the main scene has them (the loading screen hides them while the game
// loads), with a looping music source and a sound source.
class SoundSwitchesTest : public system_test::DataDirTest {
  protected:
    ~SoundSwitchesTest() override { ResetGameState(); }
    SoundSwitchesTest() {
        ResetGameState();
        engine::GameObject& music_object = scene().CreateObject("Music");
        music = &music_object.AddComponent<engine::AudioSource>();
        music->clip = "music/background_music";
        music->loop = true;
        engine::GameObject& zombie = scene().CreateObject("Zombie");
        sound = &zombie.AddComponent<engine::AudioSource>();
        sound->clip = "zombie_walk";
    }
    void StartScreen() {
        // Set up inactive, as the scene file does: fields first, then the wake.
        engine::GameObject& hud = scene().CreateObject("SoundSwitches");
        hud.SetActive(false);
        auto& doc = hud.AddComponent<engine::ui::UIDocument>();
        doc.source = "sound_switches.xml";
        switches = &hud.AddComponent<SoundSwitches>();
        switches->_uIDocument = &doc;
        engine::GameObject& start_up = scene().CreateObject("StartUp");
        start_up.SetActive(false);
        start_up.AddComponent<LoadScreen>()._otherDocuments = {&doc};
        hud.SetActive(true);
        start_up.SetActive(true);
        music->Play();
        run->Frame();
        // The loading screen is up at first and the switches are hidden with the play screen.
        EXPECT_FALSE(doc.rootVisualElement()->Q("SoundSwitches")->IsDisplayedInHierarchy());
        LoadScreen::isEnable = true;  // the restore is done
        run->Frame();
        EXPECT_TRUE(doc.rootVisualElement()->Q("SoundSwitches")->IsDisplayedInHierarchy());
    }
    // Taps a switch where it is drawn, as a finger would.
    void Tap(const char* name) {
        auto* doc = switches->_uIDocument.get();
        engine::ui::VisualElement* button = doc->rootVisualElement()->Q(name);
        ASSERT_NE(button, nullptr) << name;
        const engine::Rect box = button->worldBound();
        run->Click({box.x + box.w / 2, box.y + box.h / 2});
    }
    bool StrokeShown(const char* name) {
        engine::ui::VisualElement* button = switches->_uIDocument->rootVisualElement()->Q(name);
        engine::ui::VisualElement* off = button ? button->Q("Off") : nullptr;
        return off && off->IsDisplayedInHierarchy();
    }
    bool Heard(engine::AudioSource* s) { return run->audio().Audible(run->audio().Current(s->voice())); }

    engine::AudioSource* music = nullptr;
    engine::AudioSource* sound = nullptr;
    SoundSwitches* switches = nullptr;
};

TEST_F(SoundSwitchesTest, EachSwitchSilencesItsKindAloneAndIsKeptInThePreferences) {
    StartScreen();
    EXPECT_TRUE(Heard(music));
    EXPECT_FALSE(StrokeShown("Button_Sound"));

    Tap("Button_Sound");
    sound->Play();
    EXPECT_FALSE(Heard(sound));
    EXPECT_TRUE(Heard(music));
    EXPECT_TRUE(StrokeShown("Button_Sound"));
    EXPECT_FALSE(StrokeShown("Button_Music"));
    // On disk at once, not only at the next focus loss.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(dir / "preferences.json")), nlohmann::json({{"Sound", 0.0f}}));

    Tap("Button_Music");
    EXPECT_FALSE(Heard(music));
    Tap("Button_Sound");
    EXPECT_TRUE(Heard(sound));
    EXPECT_FALSE(StrokeShown("Button_Sound"));
    EXPECT_TRUE(StrokeShown("Button_Music"));
}

TEST_F(SoundSwitchesTest, AChangeReachesTheFileAtOnceAndAtMostOnceASecond) {
    StartScreen();
    const auto onDisk = [this] { return nlohmann::json::parse(ReadAll(dir / "preferences.json")); };
    Tap("Button_Sound");
    EXPECT_EQ(onDisk(), nlohmann::json({{"Sound", 0.0f}})) << "a phone may kill the game at any moment";
    // A finger drumming on a switch: off, on, off within the second.
    Tap("Button_Music");
    Tap("Button_Music");
    Tap("Button_Music");
    EXPECT_EQ(onDisk(), nlohmann::json({{"Sound", 0.0f}})) << "not written again within the second";
    run->Seconds(1.0);
    EXPECT_EQ(onDisk(), nlohmann::json({{"Music", 0.0f}, {"Sound", 0.0f}})) << "the last choice, a second on";
    // After a quiet second the next change is written at once again.
    run->Seconds(1.0);
    Tap("Button_Sound");
    EXPECT_EQ(onDisk(), nlohmann::json({{"Music", 0.0f}, {"Sound", 1.0f}}));
}

TEST_F(SoundSwitchesTest, MusicSwitchedOffAtTheLastRunPlaysUnheardAndGoesOnWhenSwitchedBackOn) {
    engine::Preferences::SetFloat(SoundSwitches::kMusicKey, 0.0f);
    ASSERT_TRUE(engine::Preferences::Save());
    engine::Preferences::ResetForTests();  // as at the next start

    StartScreen();
    EXPECT_TRUE(music->isPlaying());  // the game sees its music as ever
    EXPECT_FALSE(Heard(music));
    EXPECT_TRUE(StrokeShown("Button_Music"));
    const size_t starts = run->audio().History().size();
    Tap("Button_Music");
    EXPECT_TRUE(Heard(music));
    EXPECT_EQ(run->audio().History().size(), starts);  // not started again: it goes on where it is
}

}  // namespace
}  // namespace game
