/*
 * Turns pointer and key events into state polled by the game: held flags last until release, press
 * and release flags until BeginFrame, which must therefore run before a frame's events are fed in.
 */
#include "engine/input/input.h"

namespace engine {
namespace {
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

bool Input::GetMouseButton(int b) const { return ValidButton(b) && held_[b]; }
bool Input::GetMouseButtonDown(int b) const { return ValidButton(b) && down_[b]; }
bool Input::GetMouseButtonUp(int b) const { return ValidButton(b) && up_[b]; }
bool Input::GetKey(int key) const { return key >= 0 && key < Key::Count && keys_[key]; }
bool Input::GetButton(std::string_view name) const {
    if (name == "Fire1") return GetMouseButton(0) || GetKey(Key::LeftControl);
    return false;
}

void Input::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
}
void Input::PointerPressed(int b, Vec2 p) {
    // The position updates even when the button index is out of range and otherwise ignored.
    pointer_ = p;
    if (!ValidButton(b)) return;
    held_[b] = true;
    down_[b] = true;
}
void Input::PointerReleased(int b, Vec2 p) {
    pointer_ = p;
    if (!ValidButton(b)) return;
    // A press and release within one frame leaves held_ false but down_ and up_ both true, so a
    // quick click still registers.
    held_[b] = false;
    up_[b] = true;
}
void Input::KeyPressed(int key) {
    if (key >= 0 && key < Key::Count) keys_[key] = true;
}
void Input::KeyReleased(int key) {
    if (key >= 0 && key < Key::Count) keys_[key] = false;
}

}  // namespace engine
