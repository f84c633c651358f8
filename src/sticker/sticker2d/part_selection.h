#pragma once
// Which entries of a package's parts map a 2D manager loads, in the order of the file.
// Version 1 loads a part unless its enable is false. Version "3.0" loads only parts whose enable is
// true, and of those a part with a stickerGroup only in the container of that group (the shared
// container, which has no group, loads every enabled part).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "value/value.h"

namespace glimmora::sticker::sticker2d {

struct SelectedPart {
  std::string name;
  value::Value record;
};

// The parts to load; parts whose key is not a text are skipped.
std::vector<SelectedPart> SelectParts(const value::Value& parts, bool version3,
                                      std::optional<std::int64_t> groupID);

}  // namespace glimmora::sticker::sticker2d
