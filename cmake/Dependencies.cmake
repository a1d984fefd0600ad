# Every dependency comes from a Debian package (see tools/packages.txt).
if(EMSCRIPTEN)
  # The browser build links the same libraries, built for WebAssembly by tools/web.sh.
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET GLOBAL epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET GLOBAL stb)  # libstb.so already holds the implementations
find_package(glm CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Freetype REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(Threads REQUIRED)

if(BRAINSQUEEZE_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(BRAINSQUEEZE_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
# Module mode: Debian's BulletConfig.cmake has relative paths and names an unpackaged library.
find_package(Bullet REQUIRED)

# Recast/Detour ship neither a CMake config nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  if(NOT TARGET RecastNavigation::${lib})
    add_library(RecastNavigation::${lib} UNKNOWN IMPORTED)
    set_target_properties(RecastNavigation::${lib} PROPERTIES
      IMPORTED_LOCATION ${${lib}_LIBRARY}
      INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
  endif()
endforeach()
