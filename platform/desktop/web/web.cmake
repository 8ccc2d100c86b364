# The web page's backend (included by platform/CMakeLists.txt in the web build): each window a
# canvas of the page. Its script side, web_library.js, is linked into every program of the web
# build, since the backend is in every program's library (under node it is never chosen).
target_sources(vesk_desktop PRIVATE ${CMAKE_CURRENT_LIST_DIR}/web_backend.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/web_dialogs.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/web_window.cpp)
target_compile_definitions(vesk_desktop PRIVATE VESK_WITH_WEB=1)

set(VESK_WEB_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "The web backend's sources")
set(VESK_WEB_PAGES_DIR ${CMAKE_BINARY_DIR}/pages CACHE PATH "Where the web build puts its pages")
# The page's console, files, downloads and print view are this folder's too (their script in
# files of their own); the browser's picture decoders and fonts are the images' and text's.
target_sources(vesk_desktop PRIVATE ${CMAKE_CURRENT_LIST_DIR}/console.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/downloads.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/print_view.cpp)
set(VESK_WEB_JS_LIBRARIES
    ${VESK_WEB_DIR}/web_library.js ${VESK_WEB_DIR}/console.js ${VESK_WEB_DIR}/files.js
    ${VESK_WEB_DIR}/downloads.js ${VESK_WEB_DIR}/print_view.js
    ${PROJECT_SOURCE_DIR}/platform/images/web/browser_decoder.js
    ${PROJECT_SOURCE_DIR}/platform/text/web/web_typeface.js)
set(VESK_WEB_JS_FLAGS "")
set(VESK_WEB_JS_OPTIONS "")
foreach(library ${VESK_WEB_JS_LIBRARIES})
  get_filename_component(name ${library} NAME)
  target_link_options(vesk_web_program INTERFACE "SHELL:--js-library ${library}")
  string(APPEND VESK_WEB_JS_FLAGS " --js-library \${webdir}/${name}")
  list(APPEND VESK_WEB_JS_OPTIONS "SHELL:--js-library \${_vesk_web_dir}/${name}")
endforeach()
# The console's block is reached from script alone; the console writes through the file system,
# which a program that opens no file would otherwise go without.
target_link_options(vesk_web_program INTERFACE -Wl,--undefined=vesk_web_console_block
                    -sFORCE_FILESYSTEM=1)

# A program as a page: the shell around its canvases and console, for a browser only.
add_library(vesk_web_page INTERFACE)
target_link_options(vesk_web_page INTERFACE "SHELL:--shell-file ${VESK_WEB_DIR}/shell.html"
                    -sENVIRONMENT=web,worker -sMINIFY_HTML=0)

# The service worker that isolates a page on a host that sends no headers, from npm
# (package.json beside this file; installed on first use).
set(vesk_coi_source ${VESK_WEB_DIR}/node_modules/coi-serviceworker/coi-serviceworker.js)
# The console's terminal, from npm too.
set(vesk_xterm_sources ${VESK_WEB_DIR}/node_modules/@xterm/xterm/lib/xterm.js
                       ${VESK_WEB_DIR}/node_modules/@xterm/xterm/css/xterm.css)
find_program(VESK_NPM npm)
add_custom_command(
  OUTPUT ${vesk_coi_source} ${vesk_xterm_sources}
  COMMAND ${VESK_NPM} ci --no-audit --no-fund --prefix ${VESK_WEB_DIR}
  DEPENDS ${VESK_WEB_DIR}/package.json ${VESK_WEB_DIR}/package-lock.json
  COMMENT "Installing the page's npm packages")
add_custom_command(
  OUTPUT ${VESK_WEB_PAGES_DIR}/coi-serviceworker.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VESK_WEB_PAGES_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${vesk_coi_source} ${VESK_WEB_PAGES_DIR}/coi-serviceworker.js
  DEPENDS ${vesk_coi_source})
add_custom_command(
  OUTPUT ${VESK_WEB_PAGES_DIR}/xterm.js ${VESK_WEB_PAGES_DIR}/xterm.css
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VESK_WEB_PAGES_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${vesk_xterm_sources} ${VESK_WEB_PAGES_DIR}
  DEPENDS ${vesk_xterm_sources})
add_custom_target(vesk_web_page_files DEPENDS ${VESK_WEB_PAGES_DIR}/coi-serviceworker.js
                                              ${VESK_WEB_PAGES_DIR}/xterm.js
                                              ${VESK_WEB_PAGES_DIR}/xterm.css)

# The demo's and the examples' pages (scripts/web builds these).
add_custom_target(vesk_pages)

# Makes the executable `target` a page: <target>.html with its .js, .wasm and worker in the
# pages folder, the service worker beside them. FILES: files the page reads, copied beside it.
# TEST: a page of the tests, not one of vesk_pages.
function(vesk_add_web_page target)
  cmake_parse_arguments(PARSE_ARGV 1 page "TEST" "" "FILES")
  if(NOT page_TEST)
    add_dependencies(vesk_pages ${target})
  endif()
  target_link_libraries(${target} PRIVATE vesk_web_page)
  set_target_properties(${target} PROPERTIES SUFFIX .html
                                             RUNTIME_OUTPUT_DIRECTORY ${VESK_WEB_PAGES_DIR})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${VESK_WEB_DIR}/shell.html
                                                             ${VESK_WEB_JS_LIBRARIES})
  add_dependencies(${target} vesk_web_page_files)
  foreach(file ${page_FILES})
    get_filename_component(name ${file} NAME)
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E copy ${file} ${VESK_WEB_PAGES_DIR}/${name})
  endforeach()
endfunction()

# Installed for programs of one's own: the script side, the shell and the service worker; how to
# link (vesk-web.pc for pkg-config, vesk-web-config.cmake for CMake).
get_target_property(vesk_web_program_options vesk_web_program INTERFACE_LINK_OPTIONS)
list(FILTER vesk_web_program_options EXCLUDE REGEX "^SHELL:--js-library")
set(VESK_WEB_LINK_FLAGS_LIST -pthread -fexceptions ${vesk_web_program_options})
string(JOIN " " VESK_WEB_LINK_FLAGS ${VESK_WEB_LINK_FLAGS_LIST})
configure_file(${VESK_WEB_DIR}/vesk-web.pc.in ${CMAKE_BINARY_DIR}/vesk-web.pc @ONLY)
configure_file(${VESK_WEB_DIR}/vesk-web-config.cmake.in ${CMAKE_BINARY_DIR}/vesk-web-config.cmake
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/vesk-web.pc DESTINATION lib/pkgconfig COMPONENT development)
install(FILES ${CMAKE_BINARY_DIR}/vesk-web-config.cmake DESTINATION lib/cmake/vesk-web
        COMPONENT development)
install(FILES ${VESK_WEB_JS_LIBRARIES} ${VESK_WEB_DIR}/shell.html
              ${VESK_WEB_PAGES_DIR}/coi-serviceworker.js ${VESK_WEB_PAGES_DIR}/xterm.js
              ${VESK_WEB_PAGES_DIR}/xterm.css
        DESTINATION share/vesk-web COMPONENT development)
