# The web build: emcc (emcmake cmake), WebAssembly with threads. Programs run with main on a
# worker (-sPROXY_TO_PTHREAD) so that the browser's main thread, or node's, stays free to start
# the window threads and to serve the page; blocking calls wait on atomics, never by unwinding.
# What the web has none of is compiled out behind its seam: GTK, CUPS and cairo (printing/web),
# fontconfig, FreeType, HarfBuzz and FriBiDi (text/web), libpng, libjpeg and giflib
# (images/web); the built-in font and BMP pictures are the library's own and work as anywhere.
if(VESK_WITH_GTK)
  message(FATAL_ERROR "the web build has no GTK: configure it with -DVESK_WITH_GTK=OFF")
endif()
if(VESK_SANITIZE OR VESK_FUZZ)
  message(FATAL_ERROR "the web build is not sanitized or fuzzed: build those natively")
endif()

# Threads everywhere (objects built without them cannot share memory with those built with);
# exceptions caught as on the desktop (the library turns a failed allocation into an error);
# SIMD where the compiler finds it pays.
# Programs are linked whole (no shared libraries): code that need not be position-independent.
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
add_compile_options(-pthread -fexceptions -msimd128)
add_link_options(-pthread -fexceptions)
# -O2 (not Release's -O3): much the same speed, smaller and faster to build.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG")

# emcc's optimising link runs node scripts that need Debian's node modules (acorn).
set(vesk_web_node_path /usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${vesk_web_node_path})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${vesk_web_node_path})

# What every program needs: main on a worker, the runtime ended (and the status kept) when main
# returns, memory that grows as pages are opened.
add_library(vesk_web_program INTERFACE)
target_link_options(vesk_web_program INTERFACE
  -sPROXY_TO_PTHREAD=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sMAXIMUM_MEMORY=2GB -sDEFAULT_PTHREAD_STACK_SIZE=2MB -sTOTAL_STACK=2MB
  # Growth makes only JavaScript's views of memory slower, which the library hardly uses.
  -Wno-pthreads-mem-growth)

# Programs run under node (tests, benchmarks): the machine's files as they are (the golden
# pictures, the files tests write) and node's environment. Node reads the .wasm beside the script
# as a file only without its fetch (--no-experimental-fetch).
add_library(vesk_web_node INTERFACE)
target_link_options(vesk_web_node INTERFACE -sNODERAWFS=1 -sENVIRONMENT=node
                    "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/node-environment.js")
set_property(TARGET vesk_web_node APPEND PROPERTY INTERFACE_LINK_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/node-environment.js)
target_link_libraries(vesk_web_node INTERFACE vesk_web_program)
find_program(VESK_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VESK_NODE} --no-experimental-fetch
    CACHE STRING "How programs of the web build run here" FORCE)
