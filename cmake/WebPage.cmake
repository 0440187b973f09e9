# The web page of the game: build-web/bin/karvell.html with its .js, .wasm and .data. The data
# package holds the content and the assets the desktop build generated (KARVELL_WEB_ASSETS).
set(KARVELL_WEB_ASSETS ${CMAKE_SOURCE_DIR}/build/assets CACHE PATH "Generated assets packed into the page")
if(NOT EXISTS ${KARVELL_WEB_ASSETS}/.stamp)
  message(FATAL_ERROR "No generated assets in ${KARVELL_WEB_ASSETS}: build the desktop tree's karvell_assets first")
endif()

set(web_page_dir ${CMAKE_SOURCE_DIR}/src/platform/web)
# SDL's browser audio calls these from its inline JavaScript, which declares no dependencies. In a
# file, because the build's shell would take the "$" of their names for its own.
set(web_library_funcs ${CMAKE_BINARY_DIR}/library-funcs.json)
file(WRITE ${web_library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
target_sources(karvell PRIVATE src/app/web_api.cpp)
set_target_properties(karvell PROPERTIES SUFFIX ".html")
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET karvell APPEND PROPERTY LINK_DEPENDS
  ${web_page_dir}/shell.html ${web_page_dir}/pre.js ${KARVELL_WEB_ASSETS}/.stamp ${web_content})
target_link_options(karvell PRIVATE
  --shell-file ${web_page_dir}/shell.html
  --pre-js ${web_page_dir}/pre.js
  "SHELL:--preload-file ${KARVELL_WEB_ASSETS}@/assets"
  "SHELL:--exclude-file ${KARVELL_WEB_ASSETS}/.stamp"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  -lidbfs.js
  -sENVIRONMENT=web
  # The page is small; minifying it would need a tool Debian does not ship with emscripten.
  -sMINIFY_HTML=0
  -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_karvell_console,_karvell_map_to_screen,_karvell_widget"
  "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_library_funcs}"
  )
# Debian's emscripten finds its JavaScript optimiser's parser (node-acorn) in Debian's node
# folder, which a node from elsewhere does not search.
if(EXISTS /usr/share/nodejs/acorn)
  set_property(TARGET karvell PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()
