/*
 * Each switch's state lives in the preferences as a number, and no copy of it is kept in the
 * component. A click handler flips and saves the stored value, then Apply reads both values back
 * and passes them to the audio device and to the strokes on the buttons. Awake has to find the
 * buttons before OnEnable can attach the click handlers to them.
 */
#include "game/presentation/sound_switches.h"

#include "engine/audio/audio_device.h"
#include "engine/system/preferences.h"
#include "engine/time/world.h"

namespace game {

namespace {

// A missing button or stroke is passed over, so muting still works on a screen without them.
void ShowOff(engine::ui::Button* button, bool off) {
    if (!button) return;
    if (engine::ui::VisualElement* stroke = button->Q("Off"))
        stroke->style().display = off ? engine::ui::Display::Flex : engine::ui::Display::None;
}

void Flip(const char* key) {
    // A key never written reads as 1, so the very first click stores 0 and turns the switch off.
    const bool on = engine::Preferences::GetFloat(key, 1.0f) != 0.0f;
    engine::Preferences::SetFloat(key, on ? 0.0f : 1.0f);
    // Written now: a switch is rare, and the choice must survive the game being killed.
    engine::Preferences::Save();
}

}  // namespace

bool SoundSwitches::SoundOn() {
    return engine::Preferences::GetFloat(kSoundKey, 1.0f) != 0.0f;
}

bool SoundSwitches::MusicOn() {
    return engine::Preferences::GetFloat(kMusicKey, 1.0f) != 0.0f;
}

void SoundSwitches::Awake() {
    if (_uIDocument) {
        engine::ui::VisualElement* root = _uIDocument->rootVisualElement();
        soundButton_ = root->Q<engine::ui::Button>("Button_Sound");
        musicButton_ = root->Q<engine::ui::Button>("Button_Music");
    }
    // Applied without waiting for a click, so that a choice saved in an earlier run takes effect
    // from the start.
    Apply();
}

void SoundSwitches::OnEnable() {
    // Removed first: activation may come again without a deactivation between.
    if (soundButton_) {
        soundButton_->clicked.RemoveByKey(this);
        soundButton_->clicked.Add([this] { ToggleSound(); }, this);
    }
    if (musicButton_) {
        musicButton_->clicked.RemoveByKey(this);
        musicButton_->clicked.Add([this] { ToggleMusic(); }, this);
    }
}

void SoundSwitches::OnDisable() {
    if (soundButton_) soundButton_->clicked.RemoveByKey(this);
    if (musicButton_) musicButton_->clicked.RemoveByKey(this);
}

void SoundSwitches::ToggleSound() {
    Flip(kSoundKey);
    Apply();
}

void SoundSwitches::ToggleMusic() {
    Flip(kMusicKey);
    Apply();
}

void SoundSwitches::Apply() {
    const bool sound = SoundOn(), music = MusicOn();
    world().audio().SetMuted(engine::SoundKind::Sound, !sound);
    world().audio().SetMuted(engine::SoundKind::Music, !music);
    ShowOff(soundButton_.get(), !sound);
    ShowOff(musicButton_.get(), !music);
}

}  // namespace game
