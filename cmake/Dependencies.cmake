# Finds the Debian packages the build uses and wraps those without CMake configs.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)
find_package(benchmark CONFIG REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(Threads REQUIRED)

# Recast/Detour ship neither a CMake config nor pkg-config.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
add_library(karvell_recast INTERFACE)
target_include_directories(karvell_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(karvell_recast INTERFACE ${RECAST_LIB} ${DETOUR_LIB})
add_library(karvell::recast ALIAS karvell_recast)

add_library(karvell_icu INTERFACE)
target_link_libraries(karvell_icu INTERFACE ICU::uc ICU::i18n)
add_library(karvell::icu ALIAS karvell_icu)

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(karvell_stb INTERFACE)
target_include_directories(karvell_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
add_library(karvell::stb ALIAS karvell_stb)

# The asset generator packs PNGs with zlib and encodes Ogg Vorbis with libvorbis; the asset tests
# decode those sounds again.
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisenc vorbisfile vorbis ogg)
add_library(karvell_vorbis INTERFACE)
target_link_libraries(karvell_vorbis INTERFACE PkgConfig::VORBIS)
add_library(karvell::vorbis ALIAS karvell_vorbis)
