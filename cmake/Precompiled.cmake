# Precompiled headers: the common header is compiled once, in brainsqueeze_pch, and every target
# given to brainsqueeze_precompile() reuses it (the compile options are the same tree-wide).
option(BRAINSQUEEZE_PCH "Precompile the heavy third-party headers" ON)

# A library that only compiles the common header, with extra compile options if given; targets
# built with the same options reuse it.
function(brainsqueeze_header_library name)
  add_library(${name} STATIC ${BRAINSQUEEZE_CMAKE_DIR}/Precompiled.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE glm::glm nlohmann_json::nlohmann_json)
  target_compile_options(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${BRAINSQUEEZE_CMAKE_DIR}/Precompiled.h)
endfunction()

set(BRAINSQUEEZE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
if(BRAINSQUEEZE_PCH)
  brainsqueeze_header_library(brainsqueeze_pch)
endif()

# extra: more headers for this target alone (it then builds its own, e.g. Bullet for physics).
# FROM: another header library built with the target's own options (the tests' one, below).
function(brainsqueeze_precompile target)
  if(NOT BRAINSQUEEZE_PCH)
    return()
  endif()
  cmake_parse_arguments(P "" "FROM" "EXTRA" ${ARGN})
  if(P_EXTRA)
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/Precompiled.h ${P_EXTRA})
  elseif(P_FROM)
    target_precompile_headers(${target} REUSE_FROM ${P_FROM})
  else()
    target_precompile_headers(${target} REUSE_FROM brainsqueeze_pch)
  endif()
endfunction()
