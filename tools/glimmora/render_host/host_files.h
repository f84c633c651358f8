#pragma once
// Text files the render command reads for the host (the video page's call file, the iris points, the
// portrait's record):
// regular files only, asked about before they are opened for reading, so that a FIFO or a device
// given on the command line is refused at once instead of blocking the run or reading without end.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glimmora::host {

// The largest host text file the render command reads.
inline constexpr std::uint64_t kMostHostFileBytes = std::uint64_t{64} << 20;

// The whole file as text; absent with the reason when it is not a regular file, cannot be read or is
// larger than kMostHostFileBytes.
std::optional<std::string> ReadHostTextFile(const std::string& path, std::string& error);

// The numbers of a portrait's landmark record file (white-space separated); absent with the reason
// ("PATH: ...") when it cannot be read, a word is not a number, or it holds fewer than 626.
std::optional<std::vector<double>> ReadPortraitRecord(const std::string& path, std::string& error);

}  // namespace glimmora::host
