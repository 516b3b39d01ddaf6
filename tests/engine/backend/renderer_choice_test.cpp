// Which renderer the window tries, from what is known before any OpenGL driver is loaded.
#include "engine/backend/sdl/renderer_choice.h"

#include <gtest/gtest.h>

namespace {

using engine::sdl::ChooseRenderer;
using engine::sdl::RendererChoice;
using engine::sdl::RendererFacts;

constexpr RendererChoice kSoftware = RendererChoice::Software;
constexpr RendererChoice kAccelerated = RendererChoice::Accelerated;

// A desktop with a graphics device and an X server that offers direct rendering.
RendererFacts Desktop() {
    // The baseline that the cases change one or two facts at a time, so that a different result
    // can be put down to those facts.
    RendererFacts f;
    f.graphics_device = true;
    f.direct_rendering = true;
    return f;
}

// One row of the table; the name is printed when its expectation fails.
struct ChoiceCase {
    const char* name;
    RendererFacts facts;
    RendererChoice expected;
};

// Takes the facts by value, so each case changes its own copy. The change is a plain function
// pointer, which means that a lambda passed here cannot capture anything.
RendererFacts With(RendererFacts f, void (*change)(RendererFacts&)) {
    change(f);
    return f;
}

TEST(RendererChoice, FollowsTheFactsKnownBeforeAnyDriverLoads) {
    // The table also fixes which fact wins. The option beats the setting: with "0" and --software
    // the result is software. The setting beats the missing device: with "0" and no device the
    // result is accelerated. Empty facts give accelerated too, so a fact that is not known does
    // not count as a no.
    const ChoiceCase cases[] = {
        {"a desktop with a graphics device", Desktop(), kAccelerated},
        {"nothing known (another system, the browser)", RendererFacts{}, kAccelerated},
        {"--software", With(Desktop(), [](RendererFacts& f) { f.software_option = true; }), kSoftware},
        {"HOLDLINE_SOFTWARE_RENDERER=1", With(Desktop(), [](RendererFacts& f) { f.software_setting = "1"; }),
         kSoftware},
        {"HOLDLINE_SOFTWARE_RENDERER=yes", With(Desktop(), [](RendererFacts& f) { f.software_setting = "yes"; }),
         kSoftware},
        {"--software over HOLDLINE_SOFTWARE_RENDERER=0", With(Desktop(), [](RendererFacts& f) {
             f.software_option = true;
             f.software_setting = "0";
         }),
         kSoftware},
        // No device: Mesa can only rasterise in software (a container, a virtual display on a server).
        {"no graphics device", With(Desktop(), [](RendererFacts& f) { f.graphics_device = false; }), kSoftware},
        {"no device, HOLDLINE_SOFTWARE_RENDERER=0 tries anyway", With(Desktop(), [](RendererFacts& f) {
             f.graphics_device = false;
             f.software_setting = "0";
         }),
         kAccelerated},
        {"no device, but indirect OpenGL draws on the X server's machine", With(Desktop(), [](RendererFacts& f) {
             // Indirect OpenGL is drawn by the X server, so the lack of a device on this machine
             // no longer decides.
             f.graphics_device = false;
             f.gl_always_indirect = "1";
         }),
         kAccelerated},
        // A device, but an X server without direct rendering (Xvfb, most VNC servers).
        {"X server without direct rendering", With(Desktop(), [](RendererFacts& f) { f.direct_rendering = false; }),
         kSoftware},
        {"X server without direct rendering, an interposer preloaded", With(Desktop(), [](RendererFacts& f) {
             // A preloaded interposer can take OpenGL calls elsewhere, so it outweighs an X server
             // without direct rendering.
             f.direct_rendering = false;
             f.preload = "libvglfaker.so";
         }),
         kAccelerated},
        {"a device, display server unknown (Wayland)", With(Desktop(), [](RendererFacts& f) {
             // Clearing the optional means unknown, which is different from false: false would
             // choose software here.
             f.direct_rendering.reset();
         }),
         kAccelerated},
        {"an interposer alone changes nothing on a desktop", With(Desktop(), [](RendererFacts& f) {
             f.preload = "libgamemodeauto.so.0";
         }),
         kAccelerated},
        {"LIBGL_ALWAYS_SOFTWARE=1", With(Desktop(), [](RendererFacts& f) { f.gl_always_software = "1"; }),
         kSoftware},
        {"LIBGL_ALWAYS_SOFTWARE=true", With(Desktop(), [](RendererFacts& f) { f.gl_always_software = "true"; }),
         kSoftware},
        {"LIBGL_ALWAYS_SOFTWARE=0", With(Desktop(), [](RendererFacts& f) { f.gl_always_software = "0"; }),
         kAccelerated},
        {"LIBGL_ALWAYS_SOFTWARE empty", With(Desktop(), [](RendererFacts& f) { f.gl_always_software = ""; }),
         kAccelerated},
    };
    for (const ChoiceCase& c : cases) EXPECT_EQ(ChooseRenderer(c.facts), c.expected) << c.name;
}

TEST(RendererChoice, KnowsTheDeviceFilesOpenGlDrawsThrough) {
    // The names must match to the end. "card" and "renderD" need a number after them, so "card0"
    // passes while "card" and "cardX" do not. After "nvidia" either a number or "ctl" is accepted,
    // which leaves out "nvidia-uvm" and "nvidia-modeset". The folder counts as well: "/dev/card0"
    // is refused.
    const struct {
        const char* path;
        bool device;
    } cases[] = {
        {"/dev/dri/card0", true},        {"/dev/dri/card12", true},      {"/dev/dri/renderD128", true},
        {"/dev/nvidiactl", true},        {"/dev/nvidia0", true},         {"/dev/nvidia3", true},
        {"/dev/dxg", true},              {"/dev/dri/by-path", false},    {"/dev/dri/card", false},
        {"/dev/dri/renderD", false},     {"/dev/dri/cardX", false},      {"/dev/nvidia-uvm", false},
        {"/dev/nvidia-modeset", false},  {"/dev/nvidia", false},         {"/dev/dri/.", false},
        {"/dev/dri/..", false},          {"/dev/fb0", false},            {"/dev/card0", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::sdl::IsGraphicsDevice(c.path), c.device) << c.path;
}

TEST(RendererChoice, ReadsYesAsMesaDoesAndTakesNothingElseForYes) {
    // Case does not matter in the accepted words, and both the single letters and the full words
    // work.
    for (const char* yes : {"1", "y", "Y", "yes", "YES", "t", "true", "True"})
        EXPECT_TRUE(engine::sdl::EnvironmentSaysYes(yes)) << yes;
    // The whole value has to match: " 1" fails for its leading space and "yes please" for what
    // follows the word. A number other than 1 is not a yes either.
    for (const char* other : {"", "0", "n", "no", "false", "2", "yes please", " 1"})
        EXPECT_FALSE(engine::sdl::EnvironmentSaysYes(other)) << other;
}

}  // namespace
