# Native types offered to the interface under their import URIs, so that
# qmllint and qmlcachegen see them like any QML module.
#
#   tarvik_add_native_qml_module(<target> <uri> <wrapper header> [DEPENDENCIES <uri>...])
#
# The wrapper header declares each type of the URI with QML_FOREIGN (see
# src/qmltypes/*/ for the three shapes: creatable type, singleton, type with
# a property of another URI's type, which names that URI in DEPENDENCIES).
# Each call makes a small static QML module that holds only the wrappers: it
# reads the native classes' type information from tarvik_native without
# linking their objects, and the core library links its plugin, which
# registers the types when an engine first imports the URI.
function(tarvik_add_native_qml_module target uri header)
    cmake_parse_arguments(PARSE_ARGV 3 ARG "" "" "DEPENDENCIES")
    qt_add_library(${target} STATIC)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    get_filename_component(header_dir ${header} ABSOLUTE)
    get_filename_component(header_dir ${header_dir} DIRECTORY)
    target_include_directories(${target} PRIVATE ${header_dir}
        $<TARGET_PROPERTY:tarvik_native,INTERFACE_INCLUDE_DIRECTORIES>)
    target_link_libraries(${target} PRIVATE Qt6::Qml)
    if("QtQuick" IN_LIST ARG_DEPENDENCIES)
        # Qt Quick's metatypes let the type registrar record an item's base
        # class, so the tools know it is an Item (anchors, width, ...).
        target_link_libraries(${target} PRIVATE Qt6::Quick)
    endif()
    # The native classes' metatypes, for the wrappers' QML_FOREIGN.
    target_sources(${target} PRIVATE $<TARGET_PROPERTY:tarvik_native,INTERFACE_QT_META_TYPES_BUILD_FILE>)
    add_dependencies(${target} tarvik_native)
    qt_add_qml_module(${target}
        URI ${uri}
        VERSION 1.0
        RESOURCE_PREFIX /qt/qml
        SOURCES ${header}
        DEPENDENCIES ${ARG_DEPENDENCIES})
    # The plugin's initializer comes along; without it the linker drops the
    # registration and the types are missing at run time only.
    target_link_libraries(tarvik_core PRIVATE ${target}plugin)
endfunction()
