/*
 * Converts the lit texels of a hair mask into parts of the view worth drawing, at three levels of
 * detail. HairRegion gives one box, HairBands cuts that box into strips of rows, and CellsOfHair
 * marks a grid that Dilated can widen and Rectangles turns back into rectangles. All of them flip
 * the mask's rows to the view's upward y and allow for a texel of filter reach. No state is kept
 * between calls. Unknown pixels lead to the whole view, while a mask known to be unlit leads to
 * nothing.
 */
#include "sticker/haircolor/hair_region.h"

#include <algorithm>
#include <cmath>

namespace glimmora::sticker {

std::optional<MaskTexels> LitTexels(const std::vector<std::uint8_t>& rgba, int width, int height) {
  // The cast makes the product a size_t, so large dimensions do not overflow int. A longer buffer
  // is accepted and its tail ignored.
  if (width < 1 || height < 1 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
    return std::nullopt;
  std::optional<MaskTexels> lit;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
      if (row[x * 4] != 0) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    // Rows are visited from the top, so the first lit row fixes top and each later one simply
    // overwrites bottom. In a 4 x 3 mask lit at column 1 of row 0 and column 3 of row 2, the
    // result is left 1, top 0, right 3, bottom 2.
    if (!lit) {
      lit = MaskTexels{first, y, last, y};
      continue;
    }
    lit->left = std::min(lit->left, first);
    lit->right = std::max(lit->right, last);
    lit->bottom = y;
  }
  return lit;
}

namespace {

// The mask's pixels when they are at hand (w x h RGBA), else null.
const std::vector<std::uint8_t>* MaskPixels(const tamrixcore::TextureEntity& shown, int& w, int& h) {
  // The result points at the vector Pixels() hands out, so callers hold on to their resolved
  // texture while reading. w and h are written even when null is returned.
  const maths::vector2 size = shown.GetSize();
  w = static_cast<int>(size.x);
  h = static_cast<int>(size.y);
  const std::vector<std::uint8_t>& pixels = shown.Pixels();
  if (w < 1 || h < 1 || pixels.size() != static_cast<std::size_t>(w) * h * 4) return nullptr;
  return &pixels;
}

// The view's columns that can read lit texel columns first..last (a texel wider on each side, as
// linear filtering reaches), end excluded.
std::pair<int, int> ColumnsReading(int first, int last, double sx) {
  // At two pixels a texel, texels 3 to 5 give columns 4 to 15, end excluded: texels 2 to 6 cover 4
  // to 14, and one more pixel allows for scales that are not whole. Nothing is clamped, so texel 0
  // gives a negative start that callers must cut off.
  return {static_cast<int>(std::floor((first - 1) * sx)), static_cast<int>(std::floor((last + 2) * sx)) + 1};
}

}  // namespace

ViewPixels HairRegion(const tamrixcore::TextureEntity& mask, int width, int height) {
  const ViewPixels whole{0, 0, width, height};
  const std::shared_ptr<const tamrixcore::TextureEntity> shown = mask.Resolve();
  if (!shown) return whole;
  int w = 0, h = 0;
  const std::vector<std::uint8_t>* pixels = MaskPixels(*shown, w, h);
  if (!pixels) return whole;
  const std::optional<MaskTexels> lit = LitTexels(*pixels, w, h);
  // Known to be unlit, so nothing needs drawing, unlike the cases above where the mask cannot be
  // read.
  if (!lit) return {};
  // A texel wider on each side (linear filtering reaches a texel's neighbours), in the view's pixels;
  // the mask's rows run from the top, the view's from the bottom.
  const double sx = static_cast<double>(width) / w, sy = static_cast<double>(height) / h;
  // Gives the view row of a texel row's upper edge. With 10 texel rows over 20 pixels and rows 3
  // to 5 lit, bottom is row(7) = 6 and top is row(2) + 1 = 17; the lit rows alone would cover 8 to
  // 14.
  const auto row = [&](int texel) { return static_cast<int>(std::floor((h - texel) * sy)); };
  const auto [left, right] = ColumnsReading(lit->left, lit->right, sx);
  ViewPixels region{left, row(lit->bottom + 2), right, row(lit->top - 1) + 1};
  // A margin of 0 only cuts the box to the view.
  return Grown(region, 0, width, height);
}

ViewPixels Grown(const ViewPixels& region, int margin, int width, int height) {
  // Tested before growing, since a margin would turn an empty rectangle into a real one: 5 to 5
  // grown by 2 would become 3 to 7.
  if (region.empty()) return {};
  ViewPixels grown{std::max(region.left - margin, 0), std::max(region.bottom - margin, 0),
                   std::min(region.right + margin, width), std::min(region.top + margin, height)};
  // A rectangle lying wholly outside the view ends up inverted by the cuts and is returned as the
  // plain empty one.
  return grown.empty() ? ViewPixels{} : grown;
}

std::vector<ViewPixels> HairBands(const tamrixcore::TextureEntity& mask, int width, int height, int margin,
                                  int bands) {
  const ViewPixels region = Grown(HairRegion(mask, width, height), margin, width, height);
  if (region.empty()) return {};
  const std::shared_ptr<const tamrixcore::TextureEntity> shown = mask.Resolve();
  int w = 0, h = 0;
  const std::vector<std::uint8_t>* pixels = shown ? MaskPixels(*shown, w, h) : nullptr;
  if (!pixels || bands <= 1) return {region};
  // Each texel row's lit columns (first > last: none), rows from the top.
  std::vector<std::pair<int, int>> lit(static_cast<std::size_t>(h), {w, -1});
  // x only rises, so the latest lit x is the row's last and only the first needs a minimum.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((*pixels)[(static_cast<std::size_t>(y) * w + x) * 4] != 0)
        lit[static_cast<std::size_t>(y)] = {std::min(lit[static_cast<std::size_t>(y)].first, x), x};
  const double sx = static_cast<double>(width) / w, texelsPerRow = static_cast<double>(h) / height;
  const int rows = region.top - region.bottom;
  // With no more bands than rows, each band has at least one row.
  bands = std::min(bands, rows);
  std::vector<ViewPixels> out;
  for (int b = 0; b < bands; ++b) {
    // Each band ends where the next begins, whatever the rounding: 10 rows in 3 bands split at 0,
    // 3, 6 and 10.
    const int y0 = region.bottom + rows * b / bands, y1 = region.bottom + rows * (b + 1) / bands;
    // The texel rows that view rows y0 - margin .. y1 + margin can read, with two rows to spare for
    // the filter's reach and the rounding of the scale.
    const int from = std::max(0, static_cast<int>(std::floor(h - (y1 + margin) * texelsPerRow)) - 2);
    // The flip swaps the ends: y1 gives the first texel row and y0 the last. For 50 texel rows
    // over 100 pixels, a band from 20 to 40 with margin 4 reads texel rows 26 to 44.
    const int to = std::min(h - 1, static_cast<int>(std::ceil(h - (y0 - margin) * texelsPerRow)) + 2);
    // The same values mark an unlit row in lit, so such rows leave both unchanged and last < first
    // means that none was lit.
    int first = w, last = -1;
    for (int t = from; t <= to; ++t) {
      first = std::min(first, lit[static_cast<std::size_t>(t)].first);
      last = std::max(last, lit[static_cast<std::size_t>(t)].second);
    }
    if (last < first) continue;
    const auto [left, right] = ColumnsReading(first, last, sx);
    // The cut to region keeps a band from being wider than the single box would be.
    const ViewPixels band{std::max({left - margin, region.left, 0}), y0,
                          std::min({right + margin, region.right, width}), y1};
    if (!band.empty()) out.push_back(band);
  }
  return out;
}

HairCells CellsOfHair(const tamrixcore::TextureEntity& mask, int width, int height, int margin, int cell) {
  HairCells cells;
  // At least 1, since the cell size is divided by below.
  cell = std::max(cell, 1);
  cells.cell = cell;
  // Rounded up, so a 100 pixel width in cells of 16 gives 7 columns, the last only 4 pixels wide.
  cells.columns = (std::max(width, 0) + cell - 1) / cell;
  cells.rows = (std::max(height, 0) + cell - 1) / cell;
  const std::shared_ptr<const tamrixcore::TextureEntity> shown = mask.Resolve();
  int w = 0, h = 0;
  const std::vector<std::uint8_t>* pixels = shown ? MaskPixels(*shown, w, h) : nullptr;
  if (!pixels) {
    // held stays empty here, so whole has to be checked before any cell is indexed.
    cells.whole = true;
    return cells;
  }
  cells.held.assign(static_cast<std::size_t>(cells.columns) * cells.rows, 0);
  if (cells.held.empty()) return cells;
  // Each cell row's runs counted on the edges (+1 where a run starts, -1 past its end), then summed.
  std::vector<int> edges(static_cast<std::size_t>(cells.columns + 1) * cells.rows, 0);
  const double sx = static_cast<double>(width) / w, sy = static_cast<double>(height) / h;
  const auto mark = [&](int first, int last, int texelRow) {
    // The view's pixels that can read texels first..last of the row: a texel further on each side
    // (HairRegion's reach), then the margin.
    const auto [left, right] = ColumnsReading(first, last, sx);
    const int x0 = std::max(left - margin, 0), x1 = std::min(right + margin, width);
    // The same flip and reach as in HairRegion, for a single texel row: its lower edge less a
    // texel, and its upper edge plus a texel and a pixel.
    const int y0 = std::max(static_cast<int>(std::floor((h - texelRow - 2) * sy)) - margin, 0);
    const int y1 = std::min(static_cast<int>(std::floor((h - texelRow + 1) * sy)) + 1 + margin, height);
    if (x1 <= x0 || y1 <= y0) return;
    // The end is rounded up so that a partly covered cell counts: x1 = 33 with cells of 16 gives
    // c1 = 3. It can equal columns, which is why edges has one more entry per row.
    const int c0 = x0 / cell, c1 = (x1 + cell - 1) / cell;
    for (int r = y0 / cell; r < (y1 + cell - 1) / cell; ++r) {
      int* row = &edges[static_cast<std::size_t>(r) * (cells.columns + 1)];
      ++row[c0];
      --row[c1];
    }
  };
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = pixels->data() + static_cast<std::size_t>(y) * w * 4;
    for (int x = 0; x < w;) {
      if (row[x * 4] == 0) {
        ++x;
        continue;
      }
      const int first = x;
      while (x < w && row[x * 4] != 0) ++x;
      // x already stands one past the run, hence x - 1 for its last texel.
      mark(first, x - 1, y);
    }
  }
  for (int r = 0; r < cells.rows; ++r) {
    int count = 0;
    for (int c = 0; c < cells.columns; ++c) {
      // Overlapping runs stack, so a cell is held while any run is open. Runs over cells 1 to 2
      // and 2 to 4 give counts 0, 1, 2, 1, 1, 0, and cells 1 to 4 are held.
      count += edges[static_cast<std::size_t>(r) * (cells.columns + 1) + c];
      cells.held[static_cast<std::size_t>(r) * cells.columns + c] = count > 0 ? 1 : 0;
    }
  }
  return cells;
}

HairCells Dilated(const HairCells& cells, int by) {
  // Cells marked whole may have no held entries to read, and they already stand for the entire
  // view.
  if (cells.whole || by <= 0) return cells;
  const auto index = [&](int c, int r) { return static_cast<std::size_t>(r) * cells.columns + c; };
  // Along the rows, then along the columns.
  std::vector<std::uint8_t> across(cells.held.size(), 0);
  // Splitting the work into two passes still yields a full square: with by = 1 a lone cell becomes
  // three in its row, and the second pass spreads each of those up and down to make 3 x 3.
  for (int r = 0; r < cells.rows; ++r)
    for (int c = 0; c < cells.columns; ++c)
      if (cells.held[index(c, r)])
        for (int d = std::max(c - by, 0); d <= std::min(c + by, cells.columns - 1); ++d)
          across[index(d, r)] = 1;
  HairCells out = cells;
  std::fill(out.held.begin(), out.held.end(), std::uint8_t{0});
  for (int r = 0; r < cells.rows; ++r)
    for (int c = 0; c < cells.columns; ++c)
      if (across[index(c, r)])
        for (int d = std::max(r - by, 0); d <= std::min(r + by, cells.rows - 1); ++d)
          out.held[index(c, d)] = 1;
  return out;
}

std::vector<ViewPixels> Rectangles(const HairCells& cells, int width, int height, int rowsAlike) {
  if (cells.whole) return {ViewPixels{0, 0, width, height}};
  rowsAlike = std::max(rowsAlike, 1);
  struct Open {
    int first, end, bottom;  // cells: columns first..end (excluded), from row bottom
  };
  std::vector<ViewPixels> out;
  std::vector<Open> open, next;
  std::vector<std::uint8_t> group(static_cast<std::size_t>(cells.columns));
  const auto close = [&](const Open& o, int top) {
    // Cells become pixels here, with right and top cut to the view because the last column and row
    // may be partial.
    out.push_back(ViewPixels{o.first * cells.cell, o.bottom * cells.cell, std::min(o.end * cells.cell, width),
                             std::min(top * cells.cell, height)});
  };
  for (int r = 0; r < cells.rows; r += rowsAlike) {
    const int top = std::min(r + rowsAlike, cells.rows);
    std::fill(group.begin(), group.end(), std::uint8_t{0});
    for (int g = r; g < top; ++g)
      for (int c = 0; c < cells.columns; ++c)
        group[c] |= cells.held[static_cast<std::size_t>(g) * cells.columns + c];
    next.clear();
    for (int c = 0; c < cells.columns;) {
      if (!group[c]) {
        ++c;
        continue;
      }
      const int first = c;
      while (c < cells.columns && group[c]) ++c;
      // Both ends must match exactly. Runs within one row are disjoint, so at most one open
      // rectangle fits.
      const auto same = std::find_if(open.begin(), open.end(),
                                     [&](const Open& o) { return o.first == first && o.end == c; });
      // A carried rectangle is copied with its old bottom, so this has to come before the original
      // is marked with -1, which keeps the loop below from closing it.
      next.push_back(same != open.end() ? *same : Open{first, c, r});
      if (same != open.end()) same->end = -1;  // carried on
    }
    // What was not carried on ends at r, the first row of this group. With cells of 16, cells 1 to
    // 2 held in rows 0 and 1 and cells 1 to 3 in row 2 give (16, 0, 48, 32) and (16, 32, 64, 48),
    // as left, bottom, right, top.
    for (const Open& o : open)
      if (o.end >= 0) close(o, r);
    open.swap(next);
  }
  // Rectangles still open after the last row reach the top of the grid.
  for (const Open& o : open) close(o, cells.rows);
  return out;
}

}  // namespace glimmora::sticker
