# The web build's two programs, linked from the same objects as the desktop one:
#   web/dashcourse.{js,wasm,data} + web/index.html: the page. The levels and the two fonts are
#     packed into dashcourse.data (--preload-file); the data dir lives in IndexedDB (IDBFS).
#   dashcourse-node.js: the same program for node, reading and writing the real file system
#     (NODERAWFS), for headless runs that must give the native build's trace.
set(web_page "${CMAKE_SOURCE_DIR}/app/web")
set(web_out "${CMAKE_BINARY_DIR}/web")
file(MAKE_DIRECTORY "${web_out}")
# SDL's audio for the browser calls two of emscripten's JS helpers that only a port of SDL would
# pull in by itself (the sound resumes itself at the first touch with autoResumeAudioContext); their
# names start with "$", which the build tool would escape, so the list is read from a file.
set(web_common_link -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=5242880 -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_library_funcs.json)

set(league_spartan /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf)
set(dejavu_bold /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(web_fonts)
foreach(font ${league_spartan} ${dejavu_bold})
  if(EXISTS ${font})
    get_filename_component(name ${font} NAME)
    list(APPEND web_fonts "SHELL:--preload-file ${font}@/fonts/${name}")
  endif()
endforeach()
if(NOT web_fonts)
  message(FATAL_ERROR "no font to pack: install fonts-league-spartan or fonts-dejavu-core")
endif()

add_executable(dashcourse app/main.cpp)
target_link_libraries(dashcourse PRIVATE dash_app dash_game dash_engine dash_render)
set_target_properties(dashcourse PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${web_out}" SUFFIX ".js")
target_link_options(dashcourse PRIVATE ${web_common_link} -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:--pre-js ${web_page}/pre.js" "SHELL:--js-library ${web_page}/library.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/levels@/levels" ${web_fonts})
set_property(TARGET dashcourse APPEND PROPERTY LINK_DEPENDS "${web_page}/pre.js" "${web_page}/library.js")
add_custom_command(TARGET dashcourse POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${web_page}/index.html" "${web_out}/index.html")

add_executable(dashcourse-node app/main.cpp)
target_link_libraries(dashcourse-node PRIVATE dash_app dash_game dash_engine dash_render)
set_target_properties(dashcourse-node PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}" SUFFIX ".js")
target_link_options(dashcourse-node PRIVATE ${web_common_link} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  "SHELL:--js-library ${web_page}/library.js")
set_property(TARGET dashcourse-node APPEND PROPERTY LINK_DEPENDS "${web_page}/library.js")
