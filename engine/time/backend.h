#pragma once
// The narrow seam to the machine: a clock, input and window events, the screen, drawing and sound.
// The headless backend runs on a manual clock; the SDL backend on a real window.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/draw_list.h"
#include "engine/core/view_shape.h"

namespace engine {

class AudioDevice;

struct InputEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, FocusLost, FocusGained, Quit };
    Kind kind = Kind::PointerMove;
    Vec2 position;   // pointer events: window pixels
    int button = 0;  // pointer events: 0 primary
    int key = 0;     // key events: engine key code (see engine/input/input.h)
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual double Now() = 0;  // real seconds, monotonic
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    virtual Vec2 ScreenSize() const = 0;  // the game view in pixels (engine/core/view_shape.h)
    // How large one view pixel is on the screen, in its points (CSS pixels in a browser): what a text
    // or a button measures for the player's eye and thumb.
    virtual float PointsPerViewPixel() const { return 1; }
    // The parts of the view a notch or rounded corners cover, in view pixels.
    virtual Insets SafeArea() const { return {}; }
    virtual void Present(const DrawList& list) = 0;
    virtual AudioDevice& Audio() = 0;
    // Writes what the view shows now as a PNG; false if it cannot.
    virtual bool Screenshot(const std::string& /*png_path*/) { return false; }
};

}  // namespace engine
