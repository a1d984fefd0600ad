# The libraries of the browser build: built from Debian's source packages into
# BRAINSQUEEZE_WEB_PREFIX by tools/web.sh; the header-only ones copied from the desktop packages.
set(BRAINSQUEEZE_WEB_PREFIX "" CACHE PATH "Where tools/web.sh installed the WebAssembly libraries")
if(NOT BRAINSQUEEZE_WEB_PREFIX OR NOT EXISTS ${BRAINSQUEEZE_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "BRAINSQUEEZE_WEB_PREFIX must name the libraries tools/web.sh builds (run tools/web.sh)")
endif()
set(web_include ${BRAINSQUEEZE_WEB_PREFIX}/include)
set(web_lib ${BRAINSQUEEZE_WEB_PREFIX}/lib)

function(web_library name)
  cmake_parse_arguments(W "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libraries)
  foreach(lib ${W_LIBS})
    list(APPEND libraries ${web_lib}/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libraries}")
  if(W_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}")
  endif()
endfunction()

web_library(SDL2::SDL2 LIBS SDL2 INCLUDES ${web_include}/SDL2)
web_library(PkgConfig::EPOXY)  # WebGL2 comes with the toolchain
web_library(glm::glm INCLUDES ${web_include})
web_library(nlohmann_json::nlohmann_json INCLUDES ${web_include})
web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES ${web_include})
web_library(Freetype::Freetype LIBS freetype INCLUDES ${web_include}/freetype2)
web_library(Threads::Threads)  # single-threaded
foreach(lib Recast Detour DetourCrowd)
  web_library(RecastNavigation::${lib} LIBS ${lib} INCLUDES ${web_include}/recastnavigation)
endforeach()
set(BULLET_INCLUDE_DIRS ${web_include}/bullet)
set(BULLET_LIBRARIES ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
# Debian's libstb holds the implementations; here one source compiles them.
add_library(brainsqueeze_web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/StbImplementation.cpp)
target_include_directories(brainsqueeze_web_stb SYSTEM PUBLIC ${web_include}/stb)
add_library(PkgConfig::STB ALIAS brainsqueeze_web_stb)

# The coroutine types come from std::experimental here (engine/core/Coroutine.h), which clang 14
# reports as deprecated on every use.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Exceptions: nlohmann-json throws, and the game catches its parse errors.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
target_compile_options(brainsqueeze_web_stb PRIVATE -w)
