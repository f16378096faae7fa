# The two outputs of the web build, linked from the same libraries: the page (`timberhold`, the
# SDL2 front end on a WebGL2 canvas, with its assets and font preloaded) and the headless game
# as a module for node (`timberhold-node`, on the real file system).

# The page's text in DejaVu Sans Bold, as on the desktop, cut down to the characters the game
# can show; the whole font would be half the page's download.
set(TH_PAGE_FONT "${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/font")
file(GLOB_RECURSE TH_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
add_custom_command(
    OUTPUT "${TH_PAGE_FONT}"
    COMMAND python3 "${CMAKE_SOURCE_DIR}/web/libraries/font-text.py" "${CMAKE_SOURCE_DIR}/assets"
            > "${CMAKE_BINARY_DIR}/font/text.txt"
    COMMAND pyftsubset /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
            "--text-file=${CMAKE_BINARY_DIR}/font/text.txt" "--output-file=${TH_PAGE_FONT}"
            --layout-features= --no-hinting --desubroutinize --drop-tables+=FFTM,GDEF,GPOS,GSUB,kern
    DEPENDS "${CMAKE_SOURCE_DIR}/web/libraries/font-text.py" ${TH_ASSET_FILES}
    COMMENT "Cutting the page's font down to the game's characters")
add_custom_target(th_page_font DEPENDS "${TH_PAGE_FONT}")

# The page: no Asyncify, the browser calls the front end's frame function (see DesktopApp). The
# font goes where the desktop finds Debian's, so the front end looks in one place.
add_dependencies(timberhold th_page_font)
target_link_options(timberhold PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0 -lidbfs.js
    "--pre-js=${CMAKE_SOURCE_DIR}/web/module.js"
    # The sounds come after the first frame (web/module.js fetches them into /assets/sounds).
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets" "--exclude-file=*/assets/icons"
    "--exclude-file=*/assets/sounds"
    "--preload-file=${TH_PAGE_FONT}@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
set_property(TARGET timberhold APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/web/module.js" ${TH_ASSET_FILES} "${TH_PAGE_FONT}")

# The headless game under node, with the same command line as the native one.
add_executable(timberhold-node src/app/main.cpp)
target_link_libraries(timberhold-node PRIVATE th_headless CLI11::CLI11)
target_compile_definitions(timberhold-node PRIVATE TH_VERSION="${PROJECT_VERSION}")
target_link_options(timberhold-node PRIVATE
    -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

# Emscripten catches exceptions only in code compiled with -fexceptions, and that code pays for
# it on every call that could throw (a trip through JavaScript): the whole game compiled so takes
# nearly twice as long. So only the code that reports bad input by throwing is: the scene
# loader's folder (every file of it throws through one shared helper) and every other file that
# throws or catches (the settings and preferences readers, the script reader, the command line),
# found here by the statements themselves, so a file that comes to need it gets it. On its way to
# a catch an exception passes only frames that hold nothing to clean up (a component's Describe
# between the scene loader and its field visitor).
file(GLOB_RECURSE TH_SOURCES CONFIGURE_DEPENDS src/*.cpp)
foreach(source ${TH_SOURCES})
    file(STRINGS "${source}" handles REGEX "catch \\(|throw [A-Za-z_:]+[({]")
    if(handles OR source MATCHES "/src/platform/scene/")
        set_source_files_properties("${source}" PROPERTIES COMPILE_OPTIONS -fexceptions)
    endif()
endforeach()
