/*
 * Turns layer ids into a layer and an optional blitter number, and builds sub-layer ids from the
 * two. ParseLayerId splits the text, reads the number with ReadNumber and looks the base up by
 * name; a LayerId without text ends there with no layer.
 */
#include "render/queue/render_layer.h"

#include <charconv>

namespace glimmora::render {

std::optional<RenderLayer> LayerByName(std::string_view name) {
  for (std::size_t i = 0; i < kRenderLayerCount; ++i)
    if (kRenderLayerNames[i] == name) return static_cast<RenderLayer>(i);
  return std::nullopt;
}

LayerId::LayerId(const value::Value& value) {
  // Text is tested first; other values fill only shown_, which leaves Text() empty.
  if (const std::string* text = value.asString())
    text_ = *text;
  else if (auto n = value.asNumber())
    shown_ = value.isInteger() ? std::to_string(*value.asInteger()) : std::to_string(*n);
  else
    shown_ = std::string(value::KindName(value.kind()));
}

namespace {
// The number after the "-", read as the script side reads a number: an integral value (a
// fractional or malformed one is no number, so the id counts as its base).
std::optional<std::int64_t> ReadNumber(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  std::size_t end = text.size();
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  text = text.substr(start, end - start);
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: in "Sticker-2-1" the part "2-1" stops at its dash, so the id
  // counts as "Sticker".
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  // "2.0" passes as 2, while "1.5" is turned away because the cast changes it.
  if (value != static_cast<double>(static_cast<std::int64_t>(value))) return std::nullopt;
  return static_cast<std::int64_t>(value);
}
}  // namespace

std::optional<ParsedLayerId> ParseLayerId(const LayerId& id) {
  if (!id.Text()) return std::nullopt;
  std::string_view text = *id.Text();
  const std::size_t dash = text.find('-');
  std::optional<std::int64_t> number;
  if (dash != std::string_view::npos) {
    number = ReadNumber(text.substr(dash + 1));
    text = text.substr(0, dash);
  }
  auto layer = LayerByName(text);
  // An unknown base fails the whole id, even when its number was readable.
  if (!layer) return std::nullopt;
  return ParsedLayerId{*layer, number};
}

std::string SubLayerId(RenderLayer layer, int n) {
  return std::string(LayerName(layer)) + "-" + std::to_string(n);
}

}  // namespace glimmora::render
