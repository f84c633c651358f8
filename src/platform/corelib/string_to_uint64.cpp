#include "platform/corelib/string_to_uint64.h"

#include <cctype>
#include <limits>
#include <string>

#include "platform/corelib/log.h"

namespace glimmora::corelib {
namespace {

using Wide = unsigned __int128;

std::optional<std::uint64_t> Refuse(std::string_view text) {
  LogError("ConvertStringToUInt64: \"" + std::string(text) + "\" is no unsigned 64-bit number");
  return std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> ConvertStringToUInt64(std::string_view text) {
  // Plain decimal digits (every layer mask a writer stores), up to 19 of them, always fit.
  if (!text.empty() && text.size() <= 19) {
    std::uint64_t plain = 0;
    std::size_t n = 0;
    for (; n < text.size() && text[n] >= '0' && text[n] <= '9'; ++n)
      plain = plain * 10 + static_cast<std::uint64_t>(text[n] - '0');
    if (n == text.size()) return plain;
  }
  std::string_view s = text;
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);

  // Significant digits, the count of them after the point, and the written exponent.
  std::string digits;
  size_t i = 0, fraction = 0;
  bool any = false, point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      any = true;
      if (point) ++fraction;
      if (!digits.empty() || c != '0') digits += c;  // leading zeros carry nothing
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any) return Refuse(text);
  long exponent = 0;
  bool exponentForm = false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    exponentForm = true;
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return Refuse(text);
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
      exponent = exponent * 10 + (s[i] - '0');
      if (exponent > 1000) return Refuse(text);
    }
    if (negative) exponent = -exponent;
  }
  if (i != s.size()) return Refuse(text);
  if (digits.empty()) return 0;

  // value = digits * 10^scale; the last written digit stands for 10^scale.
  long scale = exponent - static_cast<long>(fraction);
  const long lastPlace = scale;
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++scale;
  }
  if (scale < 0) return Refuse(text);  // not a whole number
  if (static_cast<long>(digits.size()) + scale > 20) return Refuse(text);
  Wide value = 0;
  for (char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
  for (long k = 0; k < scale; ++k) value *= 10;

  constexpr Wide kMax = std::numeric_limits<std::uint64_t>::max();
  if (value <= kMax) return static_cast<std::uint64_t>(value);
  // The largest mask rounded to the written digits: the text stands for it when the largest mask
  // lies within half a unit of the last written digit.
  if (exponentForm && lastPlace >= 0) {
    Wide place = 1;
    for (long k = 0; k < lastPlace; ++k) place *= 10;
    if (2 * (value - kMax) <= place) return std::numeric_limits<std::uint64_t>::max();
  }
  return Refuse(text);
}

}  // namespace glimmora::corelib
