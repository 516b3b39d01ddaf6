# The browser build (the `web` preset, under emscripten's toolchain): the SDL2 family and pugixml come
# as static libraries built for WebAssembly by tools/web/build-deps.sh into HOLDLINE_WEB_DEPS, and are
# linked by path (emscripten would turn -lSDL2_mixer into its downloading port).
if(NOT HOLDLINE_WEB_DEPS OR NOT EXISTS "${HOLDLINE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "HOLDLINE_WEB_DEPS must name the folder tools/web/build-deps.sh made (run tools/web.sh build)")
endif()
set(HOLDLINE_BENCH OFF CACHE BOOL "" FORCE)
set(HOLDLINE_FUZZ OFF CACHE BOOL "" FORCE)
set(HOLDLINE_TESTS OFF CACHE BOOL "" FORCE)
set(d "${HOLDLINE_WEB_DEPS}")

# Gaps of emscripten's C++ library, closed for this build only; exceptions as the desktop build has them;
# tail calls for the routines' awaiters that hand over to another coroutine.
set(web_flags -fexceptions -mtail-call)
# The compiler finds coroutines in std::experimental, where this library keeps them, and says so.
add_compile_options(${web_flags} "SHELL:-include ${CMAKE_SOURCE_DIR}/engine/backend/web/compat/web_compat.h"
  -Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/engine/backend/web/compat)
add_link_options(${web_flags})

add_library(pugixml::pugixml STATIC IMPORTED)
set_target_properties(pugixml::pugixml PROPERTIES IMPORTED_LOCATION "${d}/lib/libpugixml.a"
  INTERFACE_INCLUDE_DIRECTORIES "${d}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${d}/include")

add_library(holdline_web_sdl2 INTERFACE)
target_include_directories(holdline_web_sdl2 SYSTEM INTERFACE "${d}/include" "${d}/include/SDL2")
# Order matters for static libraries: each before what it uses.
target_link_libraries(holdline_web_sdl2 INTERFACE "${d}/lib/libSDL2_mixer.a" "${d}/lib/libSDL2_ttf.a"
  "${d}/lib/libfreetype.a" "${d}/lib/libSDL2_image.a" "${d}/lib/libSDL2.a")
