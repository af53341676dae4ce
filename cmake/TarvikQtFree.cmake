# tarvik_qt_free(<target>)
# Marks a library as free of Qt: Qt's code generators stay off, the code is
# position independent (it is also linked into the shared core library), and
# the build fails when one of its sources includes a Qt header or the Qt side
# of the log, or when it links a Qt library.
set(TARVIK_QT_FREE_CHECK "${CMAKE_CURRENT_LIST_DIR}/CheckQtFree.cmake")

function(tarvik_qt_free target)
    set_target_properties(${target} PROPERTIES
        AUTOMOC OFF AUTOUIC OFF AUTORCC OFF POSITION_INDEPENDENT_CODE ON)
    # Deferred so that sources and libraries added after this call count too.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _tarvik_qt_free_check [[${target}]])")
endfunction()

function(_tarvik_qt_free_check target)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    foreach(library IN LISTS libraries)
        if(library MATCHES "^Qt[0-9]*::")
            message(FATAL_ERROR "${target} must stay free of Qt but links ${library}")
        endif()
    endforeach()

    get_target_property(sources ${target} SOURCES)
    get_target_property(sourceDir ${target} SOURCE_DIR)
    set(files)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${sourceDir}")
        list(APPEND files "${source}")
    endforeach()
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.qtfree.stamp")
    add_custom_command(OUTPUT "${stamp}"
        COMMAND ${CMAKE_COMMAND} "-DTARGET=${target}" "-DFILES=${files}" "-DSTAMP=${stamp}"
                -P "${TARVIK_QT_FREE_CHECK}"
        DEPENDS ${files} "${TARVIK_QT_FREE_CHECK}"
        COMMENT "Checking that ${target} includes no Qt header"
        VERBATIM)
    add_custom_target(${target}_qtfree DEPENDS "${stamp}")
    add_dependencies(${target} ${target}_qtfree)
endfunction()
