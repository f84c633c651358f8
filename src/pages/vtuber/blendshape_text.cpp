/*
 * Writes a weights map as one line of text for the host and counts the entries written. Both walks
 * apply the same test, a text key and a numeric value, and have to change together or the count no
 * longer fits the text.
 */
#include "pages/vtuber/blendshape_text.h"

#include <cstdio>

#include "value/table.h"

namespace glimmora::pages::vtuber {
namespace {

// Room for "%.14g" of any double: sign, 14 digits, point, exponent.
constexpr std::size_t kWeightRoom = 32;

// The longest form, such as -1.2345678901234e-308, takes 21 characters, so the returned length
// stays inside the 32.
std::size_t WriteWeight(double weight, char (&text)[kWeightRoom]) {
  const int written = std::snprintf(text, sizeof(text), "%.14g", weight);
  return written > 0 ? static_cast<std::size_t>(written) : 0;
}

}  // namespace

std::string WeightText(double weight) {
  char text[kWeightRoom];
  return std::string(text, WriteWeight(weight, text));
}

std::string BlendShapeText(const value::Table& weights) {
  std::string out;
  char text[kWeightRoom];
  for (const auto& [key, weight] : weights) {
    const std::string* name = key.asString();
    const std::optional<double> number = weight.asNumber();
    if (!name || !number) continue;
    // An entry smile = 0.25 adds "smile 0.25 ", the closing blank included.
    out += *name;
    out += ' ';
    out.append(text, WriteWeight(*number, text));
    out += ' ';
  }
  return out;
}

std::int64_t BlendShapeCount(const value::Table& weights) {
  std::int64_t count = 0;
  for (const auto& [key, weight] : weights)
    if (key.asString() && weight.asNumber()) ++count;
  return count;
}

}  // namespace glimmora::pages::vtuber
