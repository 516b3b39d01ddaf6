#pragma once
// A world's input state of the current frame: pointer position and buttons, held keys, named buttons.
// A component reads its own world's: `input().GetMouseButtonDown(0)`.
#include <array>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

// Engine key codes: letters are their lower-case ASCII codes; a few others below.
namespace Key {
constexpr int A = 'a';
constexpr int S = 's';
constexpr int Space = ' ';
constexpr int Escape = 27;
constexpr int LeftControl = 1000;
constexpr int Count = 1024;
}  // namespace Key

class Input {
public:
    // --- what the game reads ---
    Vec2 mousePosition() const { return pointer_; }  // window pixels, origin top-left
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;  // pressed during this frame
    bool GetMouseButtonUp(int button) const;    // released during this frame
    bool GetKey(int key) const;
    // "Fire1": the primary pointer button or the left control key.
    bool GetButton(std::string_view name) const;

    // --- what the frame loop feeds ---
    void BeginFrame();
    void PointerMoved(Vec2 p) { pointer_ = p; }
    void PointerPressed(int button, Vec2 p);
    void PointerReleased(int button, Vec2 p);
    void KeyPressed(int key);
    void KeyReleased(int key);
    Vec2 pointer() const { return pointer_; }
    bool held(int button) const { return button >= 0 && button < 3 && held_[button]; }

private:
    Vec2 pointer_;
    std::array<bool, 3> held_{}, down_{}, up_{};
    std::array<bool, Key::Count> keys_{};
};

}  // namespace engine
