# The web build's libraries, built for WebAssembly by scripts/web-deps.sh into KARVELL_WEB_PREFIX.
# The targets carry the desktop's names, so the game's targets link the same way in both builds.
set(KARVELL_WEB_PREFIX "" CACHE PATH "Prefix that scripts/web-deps.sh built the web libraries into")
if(NOT KARVELL_WEB_PREFIX OR NOT EXISTS ${KARVELL_WEB_PREFIX}/.complete)
  message(FATAL_ERROR "KARVELL_WEB_PREFIX must name the folder scripts/web-deps.sh prints")
endif()
# Emscripten's toolchain searches its own sysroot only; the prefix comes first, before the
# sysroot's SDL2 config, which would ask for emscripten's downloaded SDL port.
list(PREPEND CMAKE_FIND_ROOT_PATH ${KARVELL_WEB_PREFIX})

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
# The static builds name their targets "-static"; the game links the plain names.
foreach(lib SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer)
  if(NOT TARGET ${lib})
    add_library(${lib} INTERFACE IMPORTED)
    set_target_properties(${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}-static)
  endif()
endforeach()

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
add_library(karvell_recast INTERFACE)
target_include_directories(karvell_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(karvell_recast INTERFACE ${RECAST_LIB} ${DETOUR_LIB})
add_library(karvell::recast ALIAS karvell_recast)

add_library(karvell_json INTERFACE)
target_include_directories(karvell_json SYSTEM INTERFACE ${KARVELL_WEB_PREFIX}/include)
add_library(nlohmann_json::nlohmann_json ALIAS karvell_json)

# The browser's Intl stands in for ICU (src/platform/web/format_web.cpp); stb is only the
# desktop's asset tools'.
add_library(karvell_icu INTERFACE)
add_library(karvell::icu ALIAS karvell_icu)
add_library(karvell_stb INTERFACE)
add_library(karvell::stb ALIAS karvell_stb)

# Catching exceptions costs a little speed in WebAssembly, but the code relies on it as on the
# desktop (a refused number, a damaged file).
add_compile_options(-fexceptions)
# What the web build's C++ library lacks, filled in before any other include.
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/libcxx_compat.h")
add_link_options(-fexceptions)
