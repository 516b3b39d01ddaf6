/*
 * Copies a window's pixels from the X server into a new RGB24 surface, calling XGetImage through
 * the Xlib already in the process; a step that fails gives null.
 */
#include "tests/app/window/screen_of_window.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <bit>
#include <cstdint>

namespace window_testing {

SDL_Surface* ReadScreenOfWindow(SDL_Window* window) {
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    // SDL checks this version before filling info, so it must be set first.
    SDL_VERSION(&info.version);
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 || w <= 0 || h <= 0)
        return nullptr;
    // The Xlib SDL has loaded: the test links no X11 library of its own.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD finds only a library already loaded; the handle still counts as a reference,
    // dropped by dlclose below.
    if (!xlib) return nullptr;
    using GetImage = XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
    const auto get_image = reinterpret_cast<GetImage>(dlsym(xlib, "XGetImage"));
    XImage* image = get_image ? get_image(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(w),
                                          static_cast<unsigned>(h), AllPlanes, ZPixmap)
                              : nullptr;
    SDL_Surface* out = nullptr;
    // Rows are read as 32-bit words, and a zero mask would make the shift in channel as wide as
    // its type, which is undefined.
    if (image && image->bits_per_pixel == 32 && image->red_mask && image->green_mask && image->blue_mask)
        out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        // Mask 0xff00 on pixel 0x123456 leaves 0x3400, shifted by 8 to 0x34.
        return static_cast<Uint8>((pixel & mask) >> std::countr_zero(mask));
    };
    for (int y = 0; out && y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line);
        auto* to = static_cast<Uint8*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch;
        for (int x = 0; x < w; ++x) {
            to[3 * x] = channel(row[x], image->red_mask);
            to[3 * x + 1] = channel(row[x], image->green_mask);
            to[3 * x + 2] = channel(row[x], image->blue_mask);
        }
    }
    // Frees the pixels too, hence after the copy, and runs Xlib code, hence before dlclose.
    if (image) image->f.destroy_image(image);
    dlclose(xlib);
    return out;
#else
    (void)window;
    return nullptr;
#endif
}

}  // namespace window_testing
