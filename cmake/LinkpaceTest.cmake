# linkpace_add_test(<name> SOURCES <files...> LIBS <targets...> [RESOURCES <files...>])
# RESOURCES are paths under tests/fixtures, built in at the same paths (":/layouts/x.ui").
#
# One QtTest executable per unit, registered with CTest. Every test runs offscreen, with its own
# XDG folders under the build tree so it never touches the user's settings, and finds its input
# files through the LINKPACE_FIXTURES macro (tests/fixtures).
function(linkpace_add_test name)
    cmake_parse_arguments(arg "" "" "SOURCES;LIBS;RESOURCES" ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${arg_LIBS})
    target_compile_definitions(${name} PRIVATE
        LINKPACE_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
    if(arg_RESOURCES)
        list(TRANSFORM arg_RESOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/fixtures/")
        qt_add_resources(${name} "${name}_fixtures" PREFIX "/"
            BASE "${CMAKE_CURRENT_SOURCE_DIR}/fixtures" FILES ${arg_RESOURCES})
    endif()
    set(home "${CMAKE_CURRENT_BINARY_DIR}/home/${name}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;LC_ALL=C.UTF-8")
endfunction()
