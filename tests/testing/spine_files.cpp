/*
 * Paints one two-colour page and writes it beside an atlas and a skeleton that refer to it by text
 * alone. The atlas names the page hero.png, and the skins reach its regions by the names red and
 * blue, so renaming one means changing the others. The folder must already exist, since
 * std::ofstream creates none.
 */
#include "testing/spine_files.h"

#include <fstream>

#include "platform/gpu/image.h"

namespace glimmora::testing {
namespace {

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

SpineFiles WriteSpineFiles(const std::string& folder) {
  SpineFiles files{folder + "/hero.atlas", folder + "/hero.json", folder + "/hero.png"};
  gpu::Image page;
  page.width = 32;
  page.height = 16;
  page.pixels.resize(32 * 16 * 4);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      uint8_t* p = page.at(x, y);
      // Column 15 is the last red one and column 16 the first blue, matching the regions' left
      // edges of 0 and 16 in the atlas.
      p[0] = x < 16 ? 255 : 0;
      p[1] = 0;
      p[2] = x < 16 ? 0 : 255;
      p[3] = 255;
    }
  gpu::WritePng(files.page, page);
  // The regions use two notations: red has separate xy and size lines, blue a single bounds line.
  Write(files.atlas,
        "\nhero.png\nsize: 32, 16\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n"
        "red\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n"
        "blue\n  bounds: 16, 0, 16, 16\n");
  Write(files.skeleton, R"({
  "skeleton": {"spine": "3.8.99", "width": 16, "height": 16},
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
  "slots": [{"name": "body", "bone": "arm", "attachment": "square"}],
  "skins": [
    {"name": "default", "attachments": {"body": {"square": {"name": "red", "width": 16, "height": 16}}}},
    {"name": "alt", "attachments": {"body": {"square": {"path": "blue", "width": 16, "height": 16}}}}
  ],
  "animations": {
    "move": {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 20, "y": 0}]}}},
    "swap": {"slots": {"body": {"attachment": [{"time": 0.5, "name": null}]}}}
  }
})");
  return files;
}

}  // namespace glimmora::testing
