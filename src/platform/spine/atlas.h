#pragma once
// The texture-atlas text format of Spine exports: pages (a picture file with its size) and the
// regions cut out of them (name, corner, size, and whether the region is stored turned by 90
// degrees).
//
//   page.png
//   size: 256, 256
//   format: RGBA8888
//   head
//     rotate: false
//     xy: 2, 2
//     size: 64, 64
//
// Newer exports write "bounds: x, y, width, height" instead of xy and size; both are read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimmora::spine {

struct AtlasPage {
  std::string file;
  int width = 0, height = 0;
};

struct AtlasRegion {
  std::string name;
  std::size_t page = 0;
  int x = 0, y = 0, width = 0, height = 0;  // the region's size as drawn (before any turn in the atlas)
  bool rotate = false;
  // Texture coordinates of the region's corners: left, top, right, bottom of the page.
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct Atlas {
  std::vector<AtlasPage> pages;
  std::vector<AtlasRegion> regions;
  const AtlasRegion* Find(std::string_view name) const;
};

// Nothing, with a logged error, for text without a page or with a region of no size.
std::optional<Atlas> ParseAtlas(std::string_view text);

}  // namespace glimmora::spine
