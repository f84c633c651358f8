#pragma once
// An item of one of a glTF model's lists (accessors, nodes, skins ...) by the number the asset
// gives: every number an asset holds is checked before it is used.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "meshimport/accessors.h"

namespace glimmora::meshimport {

template <class T>
const T& ItemAt(const std::vector<T>& items, int index, std::string_view kind) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size())
    throw ImportError(std::string(kind) + " " + std::to_string(index) + " does not exist");
  return items[static_cast<std::size_t>(index)];
}

}  // namespace glimmora::meshimport
