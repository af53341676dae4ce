# The synthetic test signals, one copy shared by tests/dsp and bench/:
# whichever directory is configured first defines the target.
if(NOT TARGET tarvik_synth_signals)
    add_library(tarvik_synth_signals STATIC
        ${PROJECT_SOURCE_DIR}/bench/signals.h
        ${PROJECT_SOURCE_DIR}/bench/signals.cpp)
    target_include_directories(tarvik_synth_signals PUBLIC ${PROJECT_SOURCE_DIR}/bench)
endif()
set_target_properties(tarvik_synth_signals PROPERTIES AUTOMOC OFF)
