#pragma once
// The play screen's sound and music switches. Each is a round button; a switch that is off shows a
// red stroke over its icon. The choice is kept in the preferences ("Sound", "Music": 1 on, 0 off),
// written when it changes (at most once a second),
// and applies to the audio device at once, so every sound source follows it. There is no pause: the
// line fights on while the game is hidden, as an idle game should.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_document.h"
#include "engine/ui/visual_element.h"

namespace game {

class SoundSwitches : public engine::Component {
  public:
    static constexpr const char* kSoundKey = "Sound";
    static constexpr const char* kMusicKey = "Music";
    // A change of a switch reaches the preferences file at most this often.
    static constexpr double kWriteIntervalSeconds = 1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // What a click on either button does; public for tests and tools.
    void ToggleSound();
    void ToggleMusic();
    static bool SoundOn();
    static bool MusicOn();

    void Fields(engine::FieldVisitor& v) override { v.Field("_uIDocument", _uIDocument); }

    // The document holding "Button_Sound" and "Button_Music", each with an "Off" stroke inside.
    engine::Ref<engine::ui::UIDocument> _uIDocument;

  private:
    void Apply();
    void WriteSoon();
    engine::Routine WriteLater(double seconds);

    double _lastWrite = -1;  // real seconds of the last write; none yet
    bool _writePending = false;
    engine::ui::ElementRef<engine::ui::Button> soundButton_, musicButton_;
};

}  // namespace game
