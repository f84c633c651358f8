#pragma once
// The eleven layers of the render queue in their fixed order, and layer ids.
//
// A layer id is a base id (one of the eleven names, compared exactly) or a sub-layer id: a base id,
// "-" and a number n counting the layer's blitters from 1 ("Sticker-2"). An id is split at its first
// "-"; when the part after it is not a number the id counts as its base alone. Ids usually arrive as
// text, but callers that pass values along (scene bundles, scripts) may hand in anything: a LayerId
// made from a non-text value names no layer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "value/value.h"

namespace glimmora::render {

enum class RenderLayer : int {
  Input,
  Background,
  SkinSmooth,
  EditorMakeUp,
  MakeUp,
  FaceBeautify,
  FaceLift,
  Sharpen,
  Stylish,
  Sticker,
  Output,
  Count
};

inline constexpr std::size_t kRenderLayerCount = static_cast<std::size_t>(RenderLayer::Count);
inline constexpr std::array<std::string_view, kRenderLayerCount> kRenderLayerNames = {
    "Input",    "Background", "SkinSmooth", "EditorMakeUp", "MakeUp", "FaceBeautify",
    "FaceLift", "Sharpen",    "Stylish",    "Sticker",      "Output"};
static_assert(kRenderLayerNames.size() == 11, "the queue has eleven layers");

inline std::string_view LayerName(RenderLayer layer) {
  return kRenderLayerNames[static_cast<std::size_t>(layer)];
}
// The layer of a base name, or nothing.
std::optional<RenderLayer> LayerByName(std::string_view name);

// An id as a caller handed it: text, or a value that is not text (then it names no layer).
class LayerId {
 public:
  LayerId(std::string_view text) : text_(std::string(text)) {}
  LayerId(const char* text) : text_(std::string(text)) {}
  LayerId(const std::string& text) : text_(text) {}
  LayerId(RenderLayer layer) : text_(std::string(LayerName(layer))) {}
  LayerId(std::int64_t number) : shown_(std::to_string(number)) {}
  LayerId(int number) : shown_(std::to_string(number)) {}
  LayerId(const value::Value& value);

  // The text of a text id; nothing for any other value.
  const std::optional<std::string>& Text() const { return text_; }
  // The id as log lines show it.
  std::string Shown() const { return text_ ? *text_ : shown_; }

 private:
  std::optional<std::string> text_;
  std::string shown_;
};

// An id split into its layer and its sub-layer number (none for a base id). Only the form is
// checked here; whether the number is within the layer's blitters is the queue's business.
struct ParsedLayerId {
  RenderLayer layer;
  std::optional<std::int64_t> subLayer;
};
std::optional<ParsedLayerId> ParseLayerId(const LayerId& id);

// "<layer>-<n>".
std::string SubLayerId(RenderLayer layer, int n);

}  // namespace glimmora::render
