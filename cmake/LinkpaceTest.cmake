# SPDX-License-Identifier: GPL-3.0-or-later
# linkpace_add_test(<name> SOURCES <files...> LIBS <targets...> [RESOURCES <files...>]
#                   [FUNCTIONS <test functions...>])
# RESOURCES are paths under tests/fixtures, built in at the same paths (":/layouts/x.ui").
# FUNCTIONS registers each of the executable's test functions as a test of its own,
# "<name>_<function>", so that long ones run side by side.
#
# One QtTest executable per unit, registered with CTest. Every test runs offscreen, with its own
# XDG folders under the build tree so it never touches the user's settings, and finds its input
# files through the LINKPACE_FIXTURES macro (tests/fixtures).
function(linkpace_add_test name)
    cmake_parse_arguments(arg "" "" "SOURCES;LIBS;RESOURCES;FUNCTIONS" ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${arg_LIBS})
    target_compile_definitions(${name} PRIVATE
        LINKPACE_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
    if(arg_RESOURCES)
        list(TRANSFORM arg_RESOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/fixtures/")
        qt_add_resources(${name} "${name}_fixtures" PREFIX "/"
            BASE "${CMAKE_CURRENT_SOURCE_DIR}/fixtures" FILES ${arg_RESOURCES})
    endif()
    if(arg_FUNCTIONS)
        foreach(function IN LISTS arg_FUNCTIONS)
            linkpace_register_test(${name}_${function} ${name} ${function})
        endforeach()
    else()
        linkpace_register_test(${name} ${name})
    endif()
endfunction()

# A CTest entry <test> that runs <executable> [arguments...] offscreen in a home of its own.
function(linkpace_register_test test executable)
    set(home "${CMAKE_CURRENT_BINARY_DIR}/home/${test}")
    add_test(NAME ${test} COMMAND ${executable} ${ARGN})
    set_tests_properties(${test} PROPERTIES
        TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;LC_ALL=C.UTF-8")
endfunction()
