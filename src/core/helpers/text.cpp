/*
 * Cuts text at separator characters, rewrites patterns to match either case, tests prefixes and
 * suffixes, and reads vectors from text. split does the cutting for SplitToList and tovector, so
 * neither sees an empty part. A malformed separator class or number is logged and answered with an
 * empty or absent result rather than thrown.
 */
#include "core/helpers/text.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "core/helpers/char_class.h"
#include "core/logging.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A number as the script side reads one: decimal or hexadecimal, surrounding blanks allowed, no
// "inf" or "nan".
std::optional<double> ReadNumber(const std::string& piece) {
  // strtod would accept "inf", "infinity" and "nan"; each has an n, which no decimal or
  // hexadecimal number has.
  if (piece.find_first_of("nN") != std::string::npos) return std::nullopt;
  const char* begin = piece.c_str();
  char* end = nullptr;
  const double d = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
  // Anything but blanks after the number refuses the piece, so "12a" is not read as 12.
  if (*end) return std::nullopt;
  return d;
}

}  // namespace

std::vector<std::string> split(std::string_view s, std::string_view p) {
  std::optional<CharClass> separators = CharClass::Parse(p);
  if (!separators) {
    ERROR("split: malformed separator class \"" + std::string(p) + "\"");
    return {};
  }
  std::vector<std::string> parts;
  size_t start = 0;
  // The loop runs one past the last character so that the end closes the last part; the size test
  // comes first so that s[i] is not read there. For ",a,,b" the parts are "a" from 1 to 2 and "b"
  // from 4 to 5.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || separators->Contains(static_cast<unsigned char>(s[i]))) {
      if (i > start) parts.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

TablePtr SplitToList(std::string_view s, std::string_view p) {
  TablePtr list = Table::Make();
  for (auto& part : split(s, p)) list->push(Value(std::move(part)));
  return list;
}

std::string caseinsensitive(std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size() * 4);
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%') {
      out += c;
      if (i + 1 < pattern.size()) out += pattern[++i];
    } else if (IsLetter(c)) {
      out += '[';
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

bool startsWith(std::string_view origin, std::string_view prefix) {
  return origin.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view origin, std::string_view suffix) {
  // The size test keeps the subtraction from wrapping round when the suffix is longer.
  return suffix.empty() ||
         (suffix.size() <= origin.size() && origin.substr(origin.size() - suffix.size()) == suffix);
}

Value tovector(std::string_view str) {
  std::vector<std::string> pieces = split(str, ",");
  // Also keeps the index into n below 4. A wrong count is not logged.
  if (pieces.empty() || pieces.size() > 4) return Value();
  float n[4] = {};
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::optional<double> d = ReadNumber(pieces[i]);
    if (!d) {
      ERROR("tovector: \"" + pieces[i] + "\" is not a number in \"" + std::string(str) + "\"");
      return Value();
    }
    n[i] = static_cast<float>(*d);
  }
  switch (pieces.size()) {
    case 1:
      return Value(maths::vector1{n[0]});
    case 2:
      return Value(maths::vector2(n[0], n[1]));
    case 3:
      return Value(maths::vector3(n[0], n[1], n[2]));
    default:
      return Value(maths::vector4(n[0], n[1], n[2], n[3]));
  }
}

}  // namespace glimmora::core
