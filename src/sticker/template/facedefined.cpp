/*
 * Looks up blend tags, swap membership and material paths by linear search or index in the shared
 * template record.
 */
#include "sticker/template/facedefined.h"

#include <algorithm>

namespace glimmora::sticker::facedefined {

std::int64_t BlendIndexOf(std::string_view tag) {
  for (const BlendTag& entry : Template().blendMode)
    if (entry.tag == tag) return entry.index;
  return 1;
}

bool IsBlendSwap(std::int64_t index) {
  const auto& swap = Template().blendSwap;
  return std::find(swap.begin(), swap.end(), index) != swap.end();
}

std::string_view MaterialAt(std::span<const std::string_view> list, std::int64_t blendIndex) {
  // Indices count from 1: with three entries, 3 reads list[2], while 0 and 4 return an empty view.
  if (blendIndex < 1 || blendIndex > static_cast<std::int64_t>(list.size())) return {};
  return list[static_cast<std::size_t>(blendIndex - 1)];
}

}  // namespace glimmora::sticker::facedefined
