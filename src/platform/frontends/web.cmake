# The web page: the game compiled to WebAssembly (ninegrid.js and
# ninegrid.wasm, with the page's glue web/ninegrid.js in front of the
# loader) and web/index.html, all in NINEGRID_WEB_DIR.
#
# The game's blocking loop runs on the browser's main thread through
# Asyncify; its stack must hold the deepest wait (the 4 KB default
# overflows). Indirect calls stay instrumented: the machine reaches the
# front end's idle hook through a function pointer.
set(NINEGRID_WEB_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the web page is put")
set(web_source ${PROJECT_SOURCE_DIR}/web)

ninegrid_sources(NINEGRID_WEB_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}
  web_main.cpp web_host.cpp web_keys.cpp web_view.cpp web_save.cpp)
add_executable(ninegrid-web ${NINEGRID_WEB_SOURCES})
set_target_properties(ninegrid-web PROPERTIES
  OUTPUT_NAME ninegrid SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${NINEGRID_WEB_DIR}
  LINK_DEPENDS ${web_source}/ninegrid.js)
target_compile_options(ninegrid-web PRIVATE ${NINEGRID_WARNINGS})
target_link_libraries(ninegrid-web PRIVATE ninegrid_core ninegrid_machine)
target_link_options(ninegrid-web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sENVIRONMENT=web -sFORCE_FILESYSTEM -sMALLOC=emmalloc
  "SHELL:--pre-js ${web_source}/ninegrid.js")

add_custom_command(OUTPUT ${NINEGRID_WEB_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${web_source}/index.html ${NINEGRID_WEB_DIR}/index.html
  DEPENDS ${web_source}/index.html VERBATIM)
add_custom_target(ninegrid-web-page ALL DEPENDS ${NINEGRID_WEB_DIR}/index.html)
