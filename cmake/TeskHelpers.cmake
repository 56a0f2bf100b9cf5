# Small helpers shared by every folder of the project.

# tesk_add_test(<name> SOURCES <files...> LIBS <targets...>)
# Builds one QtTest program and registers it with ctest. Tests run headless
# under the offscreen platform, with their settings (QSettings) in the build
# tree rather than the home folder.
function(tesk_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESK_BUILD_DIR=${CMAKE_BINARY_DIR};TESK_SOURCE_DIR=${CMAKE_SOURCE_DIR};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config;${TESK_TEST_ENVIRONMENT}")
endfunction()

# tesk_add_plugin(<target> CORE <core library> SOURCES <files...>)
# Builds a deliverable: the thin module Qt loads, placed in the plug-in folder
# of the build and installed into the console's plug-in folder.
# The module exports only Qt's two plug-in entry points: the symbols of the
# static libraries linked into it (its core, the frame) stay inside, so that
# deliverables loaded side by side never share the frame's statics.
function(tesk_add_plugin target)
  cmake_parse_arguments(ARG "" "CORE" "SOURCES" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_CORE})
  target_link_options(${target} PRIVATE "LINKER:--exclude-libs,ALL")
  set_target_properties(${target} PROPERTIES
    PREFIX "lib"
    LIBRARY_OUTPUT_DIRECTORY ${TESK_PLUGIN_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    INSTALL_RPATH "${TESK_INSTALL_RPATH_PLUGIN}")
  install(TARGETS ${target} LIBRARY DESTINATION ${TESK_INSTALL_PLUGIN_DIR})
endfunction()
