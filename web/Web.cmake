# The web build (emscripten): the libraries come from the prefix scripts/web builds from
# Debian's sources (HALVIK_WEB_PREFIX, also on CMAKE_PREFIX_PATH); the game reads its assets
# from a package the page downloads, and saves into the browser's storage.
if(NOT HALVIK_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs -DHALVIK_WEB_PREFIX=... (scripts/web sets it)")
endif()
set(HALVIK_ASSETS_DIR /assets)

find_package(SDL2 REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(pugixml REQUIRED CONFIG)
find_package(fmt REQUIRED CONFIG)

# SDL's add-ons by path: their package files ask for libpng even with the bundled stb_image.
add_library(deps_sdl INTERFACE)
set(lib ${HALVIK_WEB_PREFIX}/lib)
target_link_libraries(deps_sdl INTERFACE ${lib}/libSDL2_image.a ${lib}/libSDL2_mixer.a ${lib}/libSDL2_ttf.a
  SDL2::SDL2-static ${lib}/libvorbisfile.a ${lib}/libvorbis.a ${lib}/libogg.a ${lib}/libfreetype.a)
target_include_directories(deps_sdl INTERFACE ${HALVIK_WEB_PREFIX}/include)

# Header-only libraries: their Debian packages' headers, linked into the prefix.
foreach(name nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${HALVIK_WEB_PREFIX}/include)
endforeach()

# Exceptions are real wasm exceptions (the libraries were built the same way); routines hand
# over to each other with tail calls; no threads.
add_compile_options(-fwasm-exceptions -mtail-call)
# That clang's libc++ has its coroutines under experimental/ only, and says so at every co_await.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)

# The page: halvik.js and halvik.wasm (the game), halvik.data (the assets, less the tests' own),
# index.html (loads them with a progress bar, touch controls, the turn hint).
function(halvik_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['halvik_sdl_needs']"
    "SHELL:--js-library ${web}/library.js"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_halvik_resumed','_halvik_tagged_x','_halvik_event_running','_halvik_file_chosen','_halvik_ui_rect','_halvik_gold']"
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/test"
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/story"
    # The labels' font, from the system folder the game looks in (fonts-dejavu-core).
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS "${web}/pre.js;${web}/library.js;${web}/index.html")
  # Relink when an asset changes, so the package is never older than the assets.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSRC=${web}/index.html -DDIR=${CMAKE_BINARY_DIR} -P ${web}/page.cmake
    VERBATIM)
endfunction()
