#pragma once
// The order in which a 2D manager makes and parses its stickers, over the parts it selected.
// Version 1 makes a sticker for every part and parses each only while every earlier part parsed, so
// the parts after a failure are listed (and registered) but never parsed. Version "3.0" stops at the
// first failure, logs the part's name and keeps none of the failed sticker.
#include <string>
#include <utility>
#include <vector>

#include "platform/corelib/log.h"
#include "sticker/sticker2d/part_selection.h"

namespace glimmora::sticker::sticker2d {

template <class Sticker>
struct MadeSticker {
  std::string name;
  Sticker sticker;
};

// make(part) gives a new sticker; parse(sticker, part) gives whether it parsed. True when all parsed.
template <class Sticker, class Make, class Parse>
bool MakeVersion1Stickers(const std::vector<SelectedPart>& parts, Make make, Parse parse,
                          std::vector<MadeSticker<Sticker>>& made) {
  bool allParsed = true;
  for (const SelectedPart& part : parts) {
    Sticker sticker = make(part);
    if (allParsed) allParsed = parse(sticker, part);
    made.push_back({part.name, std::move(sticker)});
  }
  return allParsed;
}

template <class Sticker, class Make, class Parse>
bool MakeVersion3Stickers(const std::vector<SelectedPart>& parts, Make make, Parse parse,
                          std::vector<MadeSticker<Sticker>>& made) {
  for (const SelectedPart& part : parts) {
    Sticker sticker = make(part);
    if (!parse(sticker, part)) {
      corelib::LogError("2d sticker parse failed: " + part.name);
      return false;
    }
    made.push_back({part.name, std::move(sticker)});
  }
  return true;
}

}  // namespace glimmora::sticker::sticker2d
