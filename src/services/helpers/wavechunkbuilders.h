#pragma once

// Builders of the WAV records. Each makes one record with the fixed
// identifiers and computed sizes of the format; numbers are stored as
// little-endian bytes. Texts are copied zero-terminated and zero-filled to an
// even length; std::nullopt stands for "no text". A builder that returns a
// pointer returns null when there is no memory for its record.

#include "services/helpers/wavefile.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// RIFF header with the given RIFF size.
std::unique_ptr<WaveHeader> makeWaveHeader(uint32_t size);

// PCM format: blockAlign = (bits / 8) * channels, byte rate = sampleRate * blockAlign.
std::unique_ptr<FormatChunk> makeFormatChunk(uint16_t channels, uint32_t sampleRate, uint16_t bits);

// Data chunk with a copy of the sample bytes; null when the bytes cannot be
// held (more than a 32-bit size can count, or no memory).
std::unique_ptr<DataChunk> makeDataChunk(std::span<const char> bytes);

CuePoint makeCuePoint(uint32_t cuePointID, uint32_t playOrderPosition, uint32_t chunkStart, uint32_t blockStart,
                      uint32_t frameOffset);

// Cue chunk over the given points (taken over, not copied).
std::unique_ptr<CueChunk> makeCueChunk(std::vector<CuePoint> points);

LtxtChunk makeLtxtChunk(uint32_t cuePointID, uint32_t sampleLength, uint16_t country, uint16_t language,
                        uint16_t dialect, uint16_t codePage, std::optional<std::string_view> text);

LablChunk makeLablChunk(uint32_t cuePointID, std::optional<std::string_view> text);

// "adtl" list over the given sub-chunks (taken over, not copied).
ListChunk makeListChunk(std::vector<LtxtChunk> ltxtChunks, std::vector<LablChunk> lablChunks);
