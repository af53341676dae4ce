#pragma once

// Reading a RIFF/WAVE file into a WaveFile, decoding its sample bytes,
// releasing one and copying one.
// The reader walks the chunks in any order, keeps "fmt ", "data", "cue " and
// the LIST sub-chunks "ltxt" and "labl", skips every other chunk and refuses
// what is not a PCM RIFF/WAVE file with a logged message and a null result.
// Every size read from the file is checked against what the file still holds
// before anything is allocated or copied.

#include "services/helpers/wavefile.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reads the file at path; the stream is closed again when the walk succeeds.
WaveFilePtr waveOpenFile(const std::string &path);

// Reads from a descriptor open for reading at the file's start. The stream
// stays open in the result, and waveCloseFile closes it with the descriptor.
WaveFilePtr waveOpenHFile(int fd);

// An empty WaveFile: no name, no stream, no records.
WaveFilePtr initWaveFile();

// Walks the open stream of waveFile and fills its records. Returns the same
// WaveFile, or null after it has been released.
WaveFilePtr processFile(WaveFilePtr waveFile);

// Closes the stream and releases everything the WaveFile owns. Takes over a
// raw handle (one that crossed to the interface with release()); null is allowed.
void waveCloseFile(WaveFile *waveFile);

// A deep copy built through the chunk builders: the format gets a 16-byte PCM
// body, every cue point the "data" identifier, and the one "adtl" list holds
// copies of the first list's ltxt and labl records, at most one of each per
// cue point. Chunks the source lacks are absent from the copy; null gives
// null, and so does a record that cannot be allocated.
WaveFilePtr waveCloneFile(const WaveFile *source);

// One double per sample, in file order, channels interleaved, unscaled
// (8-bit samples are unsigned and become -128..127). Bit depths other than
// 8, 16, 24 and 32 give an empty list; an incomplete last sample is ignored.
std::vector<double> waveformDataToVector(std::span<const char> data, uint16_t bitDepth);
