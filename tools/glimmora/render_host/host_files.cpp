/*
 * Reads a host file whole under a size limit, then for a portrait record splits the text into
 * numbers. ReadHostTextFile gives a bare reason, and ReadPortraitRecord puts the path in front of
 * it.
 */
#include "render_host/host_files.h"

#include <charconv>
#include <sstream>

#include "platform/corelib/beneath_open.h"

namespace glimmora::host {

std::optional<std::string> ReadHostTextFile(const std::string& path, std::string& error) {
  std::string why;
  std::optional<corelib::UniqueFd> probe = corelib::OpenPlain(path, corelib::OpenFor::Query, why);
  if (!probe) {
    error = "cannot be opened: " + why;
    return std::nullopt;
  }
  if (!corelib::IsRegularFile(*probe)) {
    error = corelib::IsFolder(*probe) ? "it is a folder" : "it is not a regular file";
    return std::nullopt;
  }
  std::optional<corelib::UniqueFd> file = corelib::OpenPlain(path, corelib::OpenFor::Reading, why);
  std::optional<std::string> text =
      file ? corelib::ReadRegularFileText(*file, kMostHostFileBytes, why) : std::nullopt;
  // `why` comes from whichever step failed, the open or the read; the read is not tried when the
  // open fails.
  if (!text) error = "cannot be read: " + why;
  return text;
}

std::optional<std::vector<double>> ReadPortraitRecord(const std::string& path, std::string& error) {
  std::string why;
  const std::optional<std::string> text = ReadHostTextFile(path, why);
  if (!text) {
    error = path + ": " + why;
    return std::nullopt;
  }
  std::vector<double> numbers;
  std::istringstream in(*text);
  std::string word;
  while (in >> word) {
    double value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it cannot use, so the end is checked too: "1.5x"
    // parses as 1.5 but is refused. The reported position counts from 0.
    if (ec != std::errc() || end != word.data() + word.size()) {
      error = path + ": '" + word + "' is not a number (value " + std::to_string(numbers.size()) + ")";
      return std::nullopt;
    }
    numbers.push_back(value);
  }
  // Only a lower bound: a longer record is accepted and returned whole.
  if (numbers.size() < 626) {
    error =
        path + ": a portrait record holds at least 626 numbers, this one " + std::to_string(numbers.size());
    return std::nullopt;
  }
  return numbers;
}

}  // namespace glimmora::host
