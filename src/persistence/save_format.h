// The byte layout of a save file. All numbers little-endian:
//
//   magic    8 bytes  89 'K' 'V' 'F' 0D 0A 1A 0A
//   version  u32      format revision the file was written in (1..kSaveFormatVersion)
//   length   u64      payload bytes
//   payload  length   the record tree, fields in declaration order (see save_format.cpp)
//   crc      u32      CRC-32 (IEEE) of everything before it
//
// The file is self-delimiting: the reader stops after the checksum and ignores anything behind
// it. Revisions only ever append fields to a record, so a reader of revision N reads every file
// of revisions 1..N; files of a newer revision are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "persistence/save_record.h"
#include "platform/files.h"

namespace karvell::save_format {

inline constexpr uint8_t kMagic[8] = {0x89, 'K', 'V', 'F', 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kHeaderBytes = sizeof(kMagic) + 4 + 8;
inline constexpr size_t kTrailerBytes = 4;
// A save is tens of kilobytes; anything near this is not one, and is refused before it is read.
inline constexpr uint64_t kMaxFileBytes = 64u << 20;

std::vector<uint8_t> encode(const saveclass& record);
// Never throws; a file that fails any check gives the reason.
platform::IoResult<saveclass> decode(std::span<const uint8_t> bytes);

uint32_t crc32(std::span<const uint8_t> bytes);

// The same record as JSON text: each record an array of its fields in file order, null for an
// absent value. For reading a record by eye, and the yardstick the save's speed is measured by.
std::string to_json(const saveclass& record);

}  // namespace karvell::save_format
