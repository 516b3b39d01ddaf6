#include "engine/backend/sdl/renderer_choice.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cctype>
#include <cstdlib>
#include <vector>

// Desktop Linux: Mesa and NVIDIA's driver draw through device files under /dev. Android keeps its
// graphics devices elsewhere and the browser has none.
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define HOLDLINE_GRAPHICS_DEVICE_FILES 1
#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace engine::sdl {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

#ifdef HOLDLINE_GRAPHICS_DEVICE_FILES
bool AnyGraphicsDeviceOpenable() {
    std::vector<std::string> paths = {"/dev/nvidiactl", "/dev/nvidia0", "/dev/dxg"};
    if (DIR* dri = opendir("/dev/dri")) {
        while (const dirent* e = readdir(dri)) paths.push_back(std::string("/dev/dri/") + e->d_name);
        closedir(dri);
    }
    // A device without read and write access for us (not in the "render" group) is one Mesa cannot
    // use either: it falls back to its software rasteriser.
    for (const std::string& p : paths)
        if (IsGraphicsDevice(p) && access(p.c_str(), R_OK | W_OK) == 0) return true;
    return false;
}
#endif

}  // namespace

bool IsGraphicsDevice(std::string_view path) {
    if (StartsWith(path, "/dev/dri/")) {
        const std::string_view name = path.substr(9);
        return (StartsWith(name, "card") && AllDigits(name.substr(4))) ||
               (StartsWith(name, "renderD") && AllDigits(name.substr(7)));
    }
    if (path == "/dev/nvidiactl" || path == "/dev/dxg") return true;
    return StartsWith(path, "/dev/nvidia") && AllDigits(path.substr(11));
}

bool EnvironmentSaysYes(std::string_view value) {
    for (const char* yes : {"1", "y", "yes", "t", "true"})
        if (EqualsIgnoringCase(value, yes)) return true;
    return false;
}

RendererChoice ChooseRenderer(const RendererFacts& f) {
    if (f.software_option) return RendererChoice::Software;
    if (!f.software_setting.empty())
        return f.software_setting == "0" ? RendererChoice::Accelerated : RendererChoice::Software;
    if (EnvironmentSaysYes(f.gl_always_software)) return RendererChoice::Software;
    // Indirect OpenGL draws on the X server's machine, whatever devices this one has.
    if (!f.gl_always_indirect.empty()) return RendererChoice::Accelerated;
    if (f.graphics_device == false) return RendererChoice::Software;
    // An interposer may take the drawing to a device of its own, past the X server.
    if (f.direct_rendering == false && f.preload.empty()) return RendererChoice::Software;
    return RendererChoice::Accelerated;
}

RendererFacts GatherRendererFacts(bool software_option) {
    RendererFacts f;
    f.software_option = software_option;
    f.software_setting = Environment("HOLDLINE_SOFTWARE_RENDERER");
    f.gl_always_software = Environment("LIBGL_ALWAYS_SOFTWARE");
    f.gl_always_indirect = Environment("LIBGL_ALWAYS_INDIRECT");
    f.preload = Environment("LD_PRELOAD");
#ifdef HOLDLINE_GRAPHICS_DEVICE_FILES
    f.graphics_device = AnyGraphicsDeviceOpenable();
#endif
    return f;
}

// Asks the X server of `window` for the extensions a client's OpenGL draws directly through. Xlib is
// the one SDL has loaded already; nothing new is loaded.
std::optional<bool> XServerOffersDirectRendering(SDL_Window* window) {
#if defined(HOLDLINE_GRAPHICS_DEVICE_FILES) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display)
        return std::nullopt;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return std::nullopt;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension"));
    std::optional<bool> offered;
    if (query) {
        offered = false;
        for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
            int opcode = 0, event = 0, error = 0;
            if (query(info.info.x11.display, name, &opcode, &event, &error)) offered = true;
        }
    }
    dlclose(xlib);
    return offered;
#else
    (void)window;
    return std::nullopt;
#endif
}

}  // namespace engine::sdl
