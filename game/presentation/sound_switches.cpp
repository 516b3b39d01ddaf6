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
    const bool on = engine::Preferences::GetFloat(key, 1.0f) != 0.0f;
    engine::Preferences::SetFloat(key, on ? 0.0f : 1.0f);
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
    WriteSoon();
}

void SoundSwitches::ToggleMusic() {
    Flip(kMusicKey);
    Apply();
    WriteSoon();
}

void SoundSwitches::WriteSoon() {
    // The choice must survive the game being killed, so it is written when it changes; a finger
    // drumming on a switch writes at most once a second, the last choice at the end of that second.
    if (_writePending) return;
    const double now = time().realtimeSinceStartup();
    const double wait = _lastWrite < 0 ? 0 : _lastWrite + kWriteIntervalSeconds - now;
    if (wait <= 0) {
        _lastWrite = now;
        engine::Preferences::Save();
        return;
    }
    _writePending = true;
    StartRoutine(WriteLater(wait));
}

engine::Routine SoundSwitches::WriteLater(double seconds) {
    const engine::Ref<SoundSwitches> handle(this);
    co_await engine::WaitRealMs{seconds * 1000};
    // Real-time waits resume even when the switches are gone; the preferences are the process's.
    engine::Preferences::Save();
    if (SoundSwitches* self = handle.get()) {
        self->_writePending = false;
        self->_lastWrite = self->time().realtimeSinceStartup();
    }
}

void SoundSwitches::Apply() {
    const bool sound = SoundOn(), music = MusicOn();
    world().audio().SetMuted(engine::SoundKind::Sound, !sound);
    world().audio().SetMuted(engine::SoundKind::Music, !music);
    ShowOff(soundButton_.get(), !sound);
    ShowOff(musicButton_.get(), !music);
}

}  // namespace game
