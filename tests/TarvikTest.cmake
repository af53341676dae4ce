# tarvik_add_test(<name> SOURCES <files...> LIBS <targets...>)
# Builds a Qt Test executable linked with Qt Test and the libraries it tests
# (tarvik_core for anything that needs Qt, otherwise only the Qt-free library
# under test) and registers it with CTest, run from a fresh working directory
# under the offscreen platform.
function(tarvik_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    qt_add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    tarvik_add_test_run(${name} COMMAND $<TARGET_FILE:${name}>)
endfunction()

# tarvik_add_test_run(<name> COMMAND <command...> [PLATFORM <qpa>] [ENVIRONMENT <VAR=value...>])
# Registers one CTest run of a command in a fresh working directory under the
# offscreen platform (PLATFORM replaces it, e.g. "offscreen:configfile=...").
function(tarvik_add_test_run name)
    cmake_parse_arguments(ARG "" "PLATFORM" "COMMAND;ENVIRONMENT" ${ARGN})
    if(NOT ARG_PLATFORM)
        set(ARG_PLATFORM offscreen)
    endif()
    set(workdir "${CMAKE_CURRENT_BINARY_DIR}/${name}.work")
    add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=${ARG_PLATFORM} ${ARG_ENVIRONMENT}
                ${CMAKE_COMMAND} -E chdir "${workdir}" ${ARG_COMMAND})
    # A stale tree from an earlier run must not leak into this one.
    add_test(NAME ${name}.setup COMMAND ${CMAKE_COMMAND} -E rm -rf "${workdir}")
    add_test(NAME ${name}.mkdir COMMAND ${CMAKE_COMMAND} -E make_directory "${workdir}")
    set_tests_properties(${name}.setup PROPERTIES FIXTURES_SETUP ${name}.wd)
    set_tests_properties(${name}.mkdir PROPERTIES FIXTURES_SETUP ${name}.wd DEPENDS ${name}.setup)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${name}.wd)
endfunction()
