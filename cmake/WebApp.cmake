# The browser build of the game: brainsqueeze.js + .wasm + .data (the assets and the CJK font,
# packed), loaded by tools/web/index.html. The page passes --assets and --data-dir.
set(web_font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(web_pre_js ${BRAINSQUEEZE_ROOT}/tools/web/pre.js)
# SDL's audio resumes the browser's audio context on the first touch with these; the names start
# with '$', which no shell line keeps, so emcc reads them from a file.
set(web_library_functions ${CMAKE_CURRENT_BINARY_DIR}/web-library-functions.json)
file(WRITE ${web_library_functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set_target_properties(brainsqueeze PROPERTIES SUFFIX ".js" LINK_DEPENDS ${web_pre_js})
target_link_options(brainsqueeze PRIVATE
  -sUSE_WEBGL2=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  -sMINIFY_HTML=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_library_functions}"
  "SHELL:-sEXPORTED_FUNCTIONS=['_main','_brainsqueeze_state','_brainsqueeze_page_hidden']"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','FS']"
  "SHELL:--pre-js ${web_pre_js}"
  "SHELL:--preload-file ${BRAINSQUEEZE_ROOT}/assets@/assets"
  "SHELL:--preload-file ${web_font}@${web_font}")
