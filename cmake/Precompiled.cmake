# Precompiled headers: the common header is compiled once, in brainsqueeze_pch, and every target
# given to brainsqueeze_precompile() reuses it (the compile options are the same tree-wide).
option(BRAINSQUEEZE_PCH "Precompile the heavy third-party headers" ON)

if(BRAINSQUEEZE_PCH)
  add_library(brainsqueeze_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/Precompiled.cpp)
  target_include_directories(brainsqueeze_pch PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(brainsqueeze_pch PRIVATE glm::glm nlohmann_json::nlohmann_json)
  target_precompile_headers(brainsqueeze_pch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Precompiled.h)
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
