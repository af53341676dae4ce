#pragma once

// Assembling WAV records into a WaveFile and writing it to a path.

#include "services/helpers/wavefile.h"

#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

// A WaveFile over the given records (taken over) with one "adtl" list over
// the given sub-chunks; the header's size becomes the RIFF size. Null when
// the header is missing, there is no memory for the file or its list, or the
// records add up to more than a 32-bit RIFF size can count.
WaveFilePtr makeWaveFile(std::unique_ptr<WaveHeader> header, std::unique_ptr<FormatChunk> formatChunk,
                         std::unique_ptr<DataChunk> dataChunk, std::unique_ptr<CueChunk> cueChunk,
                         std::vector<LtxtChunk> ltxtChunks, std::vector<LablChunk> lablChunks);

// A lesson-style file: region i gets the cue point i + 1 at positions[i]
// [samples], an ltxt of lengths[i] [samples] and the label labels[i]. Null
// when the three lists differ in length or a record cannot be allocated.
WaveFilePtr makeWaveFileFromRawData(std::span<const char> data, uint16_t channels, uint32_t sampleRate,
                                    uint16_t bits, std::span<const uint32_t> positions,
                                    std::span<const uint32_t> lengths, std::span<const std::string> labels);

// Writes the file to filePath, replacing a file of that name. Without an open
// stream the bytes go to a temporary file beside the target that is renamed
// over it only once everything was written, so a failed save leaves neither
// a half-written file nor a damaged earlier one. Returns whether the whole
// file was written; the cause of a failure is logged.
bool saveWaveFile(WaveFile *waveFile, const std::string &filePath);
// The same, and after a failure error holds its cause as the system gave it
// (no space left, file too large, ...); cleared after a success.
bool saveWaveFile(WaveFile *waveFile, const std::string &filePath, std::error_code &error);

// Whether name (without folders) is that of the hidden temporary file that a
// save makes beside its target: ".wav-", 16 lower-case hexadecimal digits,
// ".part". Only a save cut short (a killed process) leaves one behind.
bool isTemporaryTakeName(const std::string &name);
