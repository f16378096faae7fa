# Recast/Detour for the desktop build, from scripts/native-libraries (static, built from Debian's
# source of librecast-dev's version; scripts/setup makes it). Its cache folder is found as the
# script finds it: $TH_NATIVE_CACHE, else $XDG_CACHE_HOME/timberhold/native, else
# ~/.cache/timberhold/native.
if(DEFINED ENV{TH_NATIVE_CACHE})
    set(TH_NATIVE_CACHE_DIR "$ENV{TH_NATIVE_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(TH_NATIVE_CACHE_DIR "$ENV{XDG_CACHE_HOME}/timberhold/native")
else()
    set(TH_NATIVE_CACHE_DIR "$ENV{HOME}/.cache/timberhold/native")
endif()
set(TH_NATIVE_LIBRARIES "${TH_NATIVE_CACHE_DIR}/libraries.cmake" CACHE FILEPATH
    "libraries.cmake that scripts/native-libraries writes")
if(NOT EXISTS "${TH_NATIVE_LIBRARIES}")
    message(FATAL_ERROR "${TH_NATIVE_LIBRARIES} is missing: run scripts/setup, which builds Recast/Detour for this machine")
endif()
include("${TH_NATIVE_LIBRARIES}")
# A folder named there that is gone since (a cleared cache) is told the same way, not as a
# missing library at link time.
if(NOT EXISTS "${TH_NATIVE_RECAST}/lib/libDetourCrowd.a")
    message(FATAL_ERROR "${TH_NATIVE_RECAST} holds no Recast/Detour build: run scripts/setup")
endif()

set(RECAST_INCLUDE_DIR "${TH_NATIVE_RECAST}/include/recastnavigation")
set(RECAST_LIB "${TH_NATIVE_RECAST}/lib/libRecast.a")
set(DETOUR_LIB "${TH_NATIVE_RECAST}/lib/libDetour.a")
set(DETOUR_CROWD_LIB "${TH_NATIVE_RECAST}/lib/libDetourCrowd.a")
set(DETOUR_TILECACHE_LIB "${TH_NATIVE_RECAST}/lib/libDetourTileCache.a")
