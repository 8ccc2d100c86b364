# Runs at install time, when the real prefix is known (cmake --install --prefix may change it).
# Writes vesk.pc: programs built with `pkg-config --libs vesk` against a prefix the dynamic loader
# does not search get a run path to the library, so they start without LD_LIBRARY_PATH. A root
# install into a folder the loader's cache covers (/usr/local/lib) refreshes that cache.
# Expects VESK_PC_TEMPLATE, VESK_VERSION, VESK_LIBDIR, VESK_INCLUDEDIR and VESK_MULTIARCH.
# Relative folders only: the file finds the prefix from where it lies.
set(libdir "${CMAKE_INSTALL_PREFIX}/${VESK_LIBDIR}")

# The loader's own folders, searched with no configuration at all.
set(default_dirs /lib /usr/lib)
if(VESK_MULTIARCH)
  list(APPEND default_dirs /lib/${VESK_MULTIARCH} /usr/lib/${VESK_MULTIARCH})
endif()
# list(FIND), not IN_LIST: install scripts run without the project's policies.
list(FIND default_dirs "${libdir}" default_index)
if(default_index GREATER -1)
  set(VESK_PC_RUN_PATH "")
else()
  set(VESK_PC_RUN_PATH " -Wl,-rpath,\${libdir}")
endif()

file(RELATIVE_PATH VESK_PC_TO_PREFIX "${libdir}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
set(pc_file "$ENV{DESTDIR}${libdir}/pkgconfig/vesk.pc")
message(STATUS "Installing: ${pc_file}")
configure_file("${VESK_PC_TEMPLATE}" "${pc_file}" @ONLY)

# Folders the loader finds through its cache (ld.so.conf): a new library there is found only once
# ldconfig has run. Only a real install (no DESTDIR) by root can and needs to refresh the cache.
set(cached_dirs ${default_dirs})
file(GLOB conf_files /etc/ld.so.conf /etc/ld.so.conf.d/*.conf)
foreach(conf ${conf_files})
  file(STRINGS "${conf}" lines REGEX "^/")
  list(APPEND cached_dirs ${lines})
endforeach()
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
list(FIND cached_dirs "${libdir}" cached_index)
if("$ENV{DESTDIR}" STREQUAL "" AND uid STREQUAL "0" AND cached_index GREATER -1)
  find_program(ldconfig ldconfig PATHS /sbin /usr/sbin)
  if(ldconfig)
    message(STATUS "Refreshing the dynamic loader's cache: ${ldconfig}")
    execute_process(COMMAND "${ldconfig}")
  endif()
endif()
