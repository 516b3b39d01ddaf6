#include "engine/input/input.h"

namespace engine {
namespace {
Input* g_input = nullptr;
Input g_idle;  // answers "nothing pressed" when no world runs
Input& Cur() { return g_input ? *g_input : g_idle; }
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

Input* Input::Current() { return g_input; }
void Input::MakeCurrent() { g_input = this; }

Vec2 Input::mousePosition() { return Cur().pointer_; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && Cur().held_[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && Cur().down_[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && Cur().up_[b]; }
bool Input::GetKey(int key) { return key >= 0 && key < Key::Count && Cur().keys_[key]; }
bool Input::GetButton(std::string_view name) {
    if (name == "Fire1") return GetMouseButton(0) || GetKey(Key::LeftControl);
    return false;
}

void Input::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
}
void Input::PointerPressed(int b, Vec2 p) {
    pointer_ = p;
    if (!ValidButton(b)) return;
    held_[b] = true;
    down_[b] = true;
}
void Input::PointerReleased(int b, Vec2 p) {
    pointer_ = p;
    if (!ValidButton(b)) return;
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
