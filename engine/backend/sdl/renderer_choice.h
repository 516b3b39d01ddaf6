#pragma once
// Whether the window tries an accelerated renderer at all. Where the only OpenGL is a software
// rasteriser (llvmpipe on a virtual display or in a container), loading that driver just to find out
// costs about a tenth of a second and 70 MB of memory that stays mapped; SDL's software renderer draws
// the same frame for a fraction of the processor time. So whatever can be known beforehand is read
// from the device files, the environment and the display server, and a driver is loaded only where
// a graphics device could be behind it.
//
//   RendererFacts facts = GatherRendererFacts(options.software);
//   facts.direct_rendering = XServerOffersDirectRendering(window);
//   if (ChooseRenderer(facts) == RendererChoice::Software) ...  // no OpenGL driver is loaded
#include <optional>
#include <string>
#include <string_view>

struct SDL_Window;

namespace engine::sdl {

enum class RendererChoice {
    Software,     // SDL's software renderer; no OpenGL driver is loaded
    Accelerated,  // an accelerated renderer, dropped again if its OpenGL draws in software
};

struct RendererFacts {
    bool software_option = false;    // --software
    std::string software_setting;    // HOLDLINE_SOFTWARE_RENDERER: "0" tries acceleration whatever the facts
    std::string gl_always_software;  // LIBGL_ALWAYS_SOFTWARE
    std::string gl_always_indirect;  // LIBGL_ALWAYS_INDIRECT: the X server draws, whatever this machine has
    std::string preload;             // LD_PRELOAD: an OpenGL interposer may draw elsewhere (VirtualGL)
    // A graphics device file this process may open (DRM, NVIDIA, WSL's); unknown where devices are
    // not files under /dev the way Mesa and NVIDIA's driver use them (other systems, Android, the web).
    std::optional<bool> graphics_device;
    // The X server offers direct rendering (DRI3, DRI2 or NVIDIA's GLX); unknown on other display servers.
    std::optional<bool> direct_rendering;
};

RendererChoice ChooseRenderer(const RendererFacts& facts);

// Whether `path` names a device an OpenGL driver draws through: /dev/dri/card*, /dev/dri/renderD*,
// /dev/nvidiactl, /dev/nvidia<N>, /dev/dxg.
bool IsGraphicsDevice(std::string_view path);

// A yes/no environment value as Mesa reads it: 1, y, yes, t, true (any case) are yes.
bool EnvironmentSaysYes(std::string_view value);

// The facts known before a window opens: the option, the environment and the device files.
RendererFacts GatherRendererFacts(bool software_option);

// Whether the X server showing `window` offers direct rendering; unknown when it is not on X11.
std::optional<bool> XServerOffersDirectRendering(SDL_Window* window);

}  // namespace engine::sdl
