/*
 * Polls two keys each frame, so a held key raises its event again every frame; with both held,
 * Walk comes last.
 */
#include "game/presentation/audio_test.h"

#include "engine/input/input.h"
#include "engine/system/log.h"

namespace game {

void Test::Update() {
    AudioManager* manager = _audioManager.get();
    if (input().GetKey(engine::Key::A)) {
        engine::Log::Info("Жмём пробел");
        if (manager) manager->Invoke(AudioEvent::Shoot);
    }
    if (input().GetKey(engine::Key::S) && manager) manager->Invoke(AudioEvent::Walk);
}

}  // namespace game
