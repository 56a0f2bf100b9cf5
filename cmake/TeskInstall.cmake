# Where `cmake --install` puts things (GNUInstallDirs), and the install rules
# that cover the whole tree, so that a folder added later (a plug-in, a
# stand-in library, a stand-in program) is installed without rules of its own.
# The layout is described in docs/packaging.md.
include(GNUInstallDirs)

# The console's private folder: the framework and the stand-ins of the
# platform's libraries, which must never shadow a real system library, so
# they stay out of the linker's search path.
set(TESK_INSTALL_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/tesk-console)
# The console's own helper programs (the starter of program runs).
set(TESK_INSTALL_STARTER_DIR ${CMAKE_INSTALL_LIBEXECDIR}/tesk-console)
# The deliverables: the folder the installed console loads by default.
set(TESK_INSTALL_PLUGIN_DIR ${TESK_INSTALL_PRIVATE_LIBDIR}/plugins)
# The sample system with the stand-in programs. It holds programs built for
# this machine, so it lives below the library folder rather than in share.
set(TESK_INSTALL_SAMPLE_ROOT ${TESK_INSTALL_PRIVATE_LIBDIR}/sample-root)
# Where the frame looks for the deliverables' catalogs on a real system.
set(TESK_INSTALL_CATALOG_DIR ${CMAKE_INSTALL_DATADIR}/vorn/translations/vorn-admin-pelk)
# The console's own catalog, found beside the program (../share/...).
set(TESK_INSTALL_CONSOLE_CATALOG_DIR ${CMAKE_INSTALL_DATADIR}/tesk-console/translations)

# The installed console finds its plug-ins relative to its own folder, so
# that an unpacked package works wherever it is unpacked.
file(RELATIVE_PATH TESK_PLUGIN_DIR_FROM_BINDIR /${CMAKE_INSTALL_BINDIR} /${TESK_INSTALL_PLUGIN_DIR})

# Run-time search paths of the installed files, relative to each file.
file(RELATIVE_PATH _tesk_private_from_bindir /${CMAKE_INSTALL_BINDIR} /${TESK_INSTALL_PRIVATE_LIBDIR})
set(TESK_INSTALL_RPATH_PROGRAM "$ORIGIN/${_tesk_private_from_bindir}")
set(TESK_INSTALL_RPATH_PLUGIN "$ORIGIN/..")
set(TESK_INSTALL_RPATH_LIBRARY "$ORIGIN")

# The shared library targets defined in dir and the folders below it.
function(_tesk_shared_libraries dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _tesk_shared_libraries(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Installs every shared library of the build (the framework and the stand-in
# libraries; the plug-ins are modules) into the private folder, with its
# SONAME and version, without the unversioned link a developer would use.
# Call once, after every folder was added.
function(tesk_install_shared_libraries)
  _tesk_shared_libraries(${CMAKE_SOURCE_DIR} libraries)
  foreach(library IN LISTS libraries)
    get_target_property(soversion ${library} SOVERSION)
    if(NOT soversion)
      set_target_properties(${library} PROPERTIES
        VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
    endif()
    set_target_properties(${library} PROPERTIES INSTALL_RPATH "${TESK_INSTALL_RPATH_LIBRARY}")
    install(TARGETS ${library} LIBRARY DESTINATION ${TESK_INSTALL_PRIVATE_LIBDIR} NAMELINK_SKIP)
  endforeach()
endfunction()

# Installs the sample system as the build assembled it (files, catalogs,
# scripts), then the compiled stand-in programs in place of the build's
# copies. The programs link no library of the console's private folder
# (platform/programs), so a copy of the installed sample system runs from
# wherever it is copied; they get no search path. Call once, after every
# folder was added.
function(tesk_install_sample_root)
  get_property(programs GLOBAL PROPERTY TESK_SYSTEM_PROGRAM_TARGETS)
  set(excluded)
  foreach(program IN LISTS programs)
    get_target_property(name ${program} OUTPUT_NAME)
    list(APPEND excluded PATTERN ${name} EXCLUDE)
  endforeach()
  install(DIRECTORY ${TESK_SAMPLE_ROOT_BUILD}/ DESTINATION ${TESK_INSTALL_SAMPLE_ROOT}
    USE_SOURCE_PERMISSIONS ${excluded})
  foreach(program IN LISTS programs)
    get_target_property(destination ${program} TESK_SAMPLE_ROOT_DESTINATION)
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "")
    install(TARGETS ${program} RUNTIME DESTINATION ${TESK_INSTALL_SAMPLE_ROOT}/${destination})
  endforeach()
endfunction()
