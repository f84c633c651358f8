#pragma once
// The part of the view the hair passes can change. The sharpened hair is laid over the picture with
// the mask as its opacity, so a pixel whose mask reads zero keeps the picture's pixel: the passes need
// only draw over the mask's box, grown by what their filters reach. The box is found in the mask's
// own pixels (the red channel above zero), a texel wider on each side for its linear filtering; a
// mask whose pixels are not at hand (a render target's, a host's texture) gives the whole view.
#include <cstdint>
#include <optional>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::sticker {

// A rectangle of the view in pixels from the bottom left (y up), end excluded.
struct ViewPixels {
  int left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return right <= left || top <= bottom; }
  bool operator==(const ViewPixels&) const = default;
};

// The mask texels whose red channel is above zero: columns from the left, rows from the top, both
// ends included; absent when no texel is.
struct MaskTexels {
  int left = 0, top = 0, right = 0, bottom = 0;
};
std::optional<MaskTexels> LitTexels(const std::vector<std::uint8_t>& rgba, int width, int height);

// The view's pixels (of a view `width` x `height`) where the mask can read above zero; the whole
// view when the mask keeps no pixels; empty when none of its texels is lit.
ViewPixels HairRegion(const tamrixcore::TextureEntity& mask, int width, int height);
// The rectangle grown by `margin` pixels on each side and kept within the view; an empty one stays.
ViewPixels Grown(const ViewPixels& region, int margin, int width, int height);

// The same part, grown by `margin` pixels, as up to `bands` bands of rows from the bottom up: no two
// share a row, together they hold every pixel within `margin` of one that can read a lit texel, and
// each is only as wide as the lit texels its rows (and those within `margin` of them) can read. A band
// that can read none is left out; a mask whose pixels are not at hand gives the whole view; none lit,
// nothing.
std::vector<ViewPixels> HairBands(const tamrixcore::TextureEntity& mask, int width, int height, int margin,
                                  int bands);

// The same part, grown by `margin` pixels, on a grid of `cell` x `cell` pixels from the bottom left (cut
// at the view's edges): a cell is held when it holds a pixel within `margin` of one that can read a
// lit texel. Found from the runs of lit texels of each mask row, so a part with holes (hair round a
// face) leaves them out. `whole` when the mask's pixels are not at hand.
struct HairCells {
  int cell = 1, columns = 0, rows = 0;
  std::vector<std::uint8_t> held;  // columns x rows, from the bottom left
  bool whole = false;
};
HairCells CellsOfHair(const tamrixcore::TextureEntity& mask, int width, int height, int margin, int cell);
// The cells within `by` cells of a held one (rows and columns apart), held too.
HairCells Dilated(const HairCells& cells, int by);
// The held cells as rectangles of the view that share no pixel: each row's runs of held cells, carried
// upwards while the row above has the same run. With `rowsAlike` above 1 the cells of each group of
// that many rows are held when any cell of their column in the group is, so rectangles are at least
// that many cells tall. The whole view for `whole`, nothing when no cell is held.
std::vector<ViewPixels> Rectangles(const HairCells& cells, int width, int height, int rowsAlike = 1);

}  // namespace glimmora::sticker
