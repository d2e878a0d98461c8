# The site: the game as build/web/site/nightrun.{js,wasm}, its data preloaded (nightrun.data)
# and the page around it.
set(NR_WEB_SITE "${CMAKE_BINARY_DIR}/site")
set(NR_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set_target_properties(nightrun PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${NR_WEB_SITE}")
target_link_options(nightrun PRIVATE -lidbfs.js -sENVIRONMENT=web -sEXIT_RUNTIME=0
  "SHELL:--preload-file ${NR_DATA_DIR}@/data" "SHELL:--preload-file ${NR_WEB_FONT}@${NR_WEB_FONT}")
set_property(TARGET nightrun APPEND PROPERTY LINK_DEPENDS "${NR_WEB_FONT}")
file(GLOB_RECURSE data_files CONFIGURE_DEPENDS "${NR_DATA_DIR}/*")
set_property(TARGET nightrun APPEND PROPERTY LINK_DEPENDS ${data_files})
configure_file("${CMAKE_SOURCE_DIR}/app/web/index.html" "${NR_WEB_SITE}/index.html" COPYONLY)
