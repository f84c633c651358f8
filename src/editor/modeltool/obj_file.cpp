/*
 * Builds the OBJ text in memory and writes it to disk in one go. SaveObj gets its text from
 * AppendObj, which formats through the two append helpers; NumberForm exposes the same number
 * format to the resource audit.
 */
#include "editor/modeltool/obj_file.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/logging.h"

namespace glimmora::editor::modeltool {
namespace {

void AppendNumber(std::string& out, double number) {
  char buffer[40];
  // std::to_chars ignores the locale, so the decimal separator is always a point.
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 14);
  out.append(buffer, r.ptr);
}

void AppendIndex(std::string& out, std::uint64_t index) {
  char buffer[24];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, index);
  out.append(buffer, r.ptr);
}

}  // namespace

std::string NumberForm(double number) {
  std::string out;
  AppendNumber(out, number);
  return out;
}

void AppendObj(std::string& out, const std::vector<maths::vector3>& positions,
               const std::optional<std::vector<std::uint32_t>>& indices) {
  // An estimate to limit reallocations; longer lines still fit.
  out.reserve(out.size() + positions.size() * 40 + (indices ? indices->size() * 8 : 0));
  for (const maths::vector3& p : positions) {
    out += 'v';
    for (int k = 0; k < 3; ++k) {
      out += ' ';
      AppendNumber(out, static_cast<double>(p[k]));
    }
    out += '\n';
  }
  if (!indices) return;
  // One or two leftover indices are dropped: 7 indices give two faces. Writing i + 2 avoids the
  // unsigned wrap that size() - 2 would have on an empty list.
  for (std::size_t i = 0; i + 2 < indices->size(); i += 3) {
    out += 'f';
    for (std::size_t k = 0; k < 3; ++k) {
      out += ' ';
      // Widened before adding 1, so 4294967295 becomes 4294967296 and not 0.
      AppendIndex(out, std::uint64_t{(*indices)[i + k]} + 1);
    }
    out += '\n';
  }
}

bool SaveObj(const std::string& path, const std::vector<maths::vector3>& positions,
             const std::optional<std::vector<std::uint32_t>>& indices) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    core::LOG("open file " + path + " failed as " + std::strerror(errno));
    return false;
  }
  std::string text;
  AppendObj(text, positions, indices);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Closing flushes buffered data and can fail itself, so its result counts too.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    core::LOG("open file " + path + " failed as " + std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace glimmora::editor::modeltool
