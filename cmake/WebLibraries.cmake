# The engine's libraries for the WebAssembly build, under the names the native build finds them
# by. Bullet, Recast/Detour, SDL2 and Dear ImGui come from scripts/web-libraries (built from
# Debian's sources of the desktop's versions); the header-only ones (nlohmann-json, CLI11, stb)
# are the very headers of the Debian packages the desktop uses. Only their own folders are put
# on the include path: /usr/include as a whole holds the system's C library, not emscripten's.

set(TH_WEB_LIBRARIES "" CACHE FILEPATH "libraries.cmake that scripts/web-libraries writes")
if(NOT EXISTS "${TH_WEB_LIBRARIES}")
    message(FATAL_ERROR "TH_WEB_LIBRARIES must name the libraries.cmake of scripts/web-libraries (scripts/web does)")
endif()
include("${TH_WEB_LIBRARIES}")

set(BULLET_INCLUDE_DIRS "${TH_WEB_BULLET}/include/bullet")
set(BULLET_LIBRARIES
    "${TH_WEB_BULLET}/lib/libBulletDynamics.a" "${TH_WEB_BULLET}/lib/libBulletCollision.a"
    "${TH_WEB_BULLET}/lib/libLinearMath.a")

set(RECAST_INCLUDE_DIR "${TH_WEB_RECAST}/include/recastnavigation")
set(RECAST_LIB "${TH_WEB_RECAST}/lib/libRecast.a")
set(DETOUR_LIB "${TH_WEB_RECAST}/lib/libDetour.a")
set(DETOUR_CROWD_LIB "${TH_WEB_RECAST}/lib/libDetourCrowd.a")
set(DETOUR_TILECACHE_LIB "${TH_WEB_RECAST}/lib/libDetourTileCache.a")

# nlohmann/ and CLI/ live directly in /usr/include: a folder of links lets `#include
# <nlohmann/json.hpp>` find them without the rest of /usr/include.
set(TH_WEB_HEADERS "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${TH_WEB_HEADERS}")
foreach(folder nlohmann CLI)
    file(CREATE_LINK "/usr/include/${folder}" "${TH_WEB_HEADERS}/${folder}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${TH_WEB_HEADERS}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${TH_WEB_HEADERS}")

# Debian's libstb is the implementation the desktop links; here the same headers are compiled
# into the module.
add_library(th_stb STATIC "${CMAKE_SOURCE_DIR}/web/libraries/stb.cpp")
target_include_directories(th_stb SYSTEM PUBLIC /usr/include/stb)
target_compile_options(th_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS th_stb)

# Sound: emscripten's own OpenAL, on the browser's Web Audio.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE "${TH_WEB_SDL2}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${TH_WEB_SDL2}/lib/libSDL2.a")

set(IMGUI_INCLUDE_DIR "${TH_WEB_IMGUI}/include/imgui")
set(IMGUI_LIB "${TH_WEB_IMGUI}/lib/libimgui.a")

# The browser's WebGL2, which is OpenGL ES 3.0: emscripten's own GLES3 headers and library.
add_library(th_webgl INTERFACE)
target_link_options(th_webgl INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)
set(TH_GL th_webgl)

# Whole-program optimisation: the game's many small functions inline across files, which makes the
# headless module about a third faster under node.
add_compile_options(-flto)
add_link_options(-flto)
# The runtime that lets a thrown exception reach a catch (see cmake/WebTargets.cmake for which
# files may catch).
add_link_options(-fexceptions)
# Its libc++ has the coroutine names only under std::experimental (see platform/core/Coroutine.h),
# for which this clang warns at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
