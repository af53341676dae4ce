# WAV format layer: records, reader, writer and WavFileService, without Qt.
# Included by src/services/CMakeLists.txt and by the standalone fuzz build
# (tests/fuzz), which has neither Qt nor the rest of the project.
add_library(tarvik_wav STATIC
    ${CMAKE_CURRENT_LIST_DIR}/cuepointtype.h
    ${CMAKE_CURRENT_LIST_DIR}/cuepointdata.h
    ${CMAKE_CURRENT_LIST_DIR}/audioformat.h
    ${CMAKE_CURRENT_LIST_DIR}/helpers/wavefile.h ${CMAKE_CURRENT_LIST_DIR}/helpers/wavefile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpers/wavebyteorder.h ${CMAKE_CURRENT_LIST_DIR}/helpers/wavebyteorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpers/wavechunkbuilders.h ${CMAKE_CURRENT_LIST_DIR}/helpers/wavechunkbuilders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpers/wavereader.h ${CMAKE_CURRENT_LIST_DIR}/helpers/wavereader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpers/wavewriter.h ${CMAKE_CURRENT_LIST_DIR}/helpers/wavewriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wavfileservice.h ${CMAKE_CURRENT_LIST_DIR}/wavfileservice.cpp
)
tarvik_qt_free(tarvik_wav)
target_include_directories(tarvik_wav PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(tarvik_wav PUBLIC tarvik_log)
