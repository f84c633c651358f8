#pragma once
// What the change-colour pass would otherwise work out at every pixel although it stays the same
// over a frame: the exponent of its levels and the layout of its look-up table. Both are sent as
// uniforms when the settings or the table change.
#include "maths/maths.h"

namespace glimmora::sticker {

// The levels' exponent for a mid-tone: log 0.5 / log mid, so that the mid-tone maps to 0.5; the
// mid-tone is held within 0.01..0.99.
float LevelsPower(double midTone);

// The layout of a look-up table image of width x height: N blue tiles of N x N texels, N the
// nearest whole number to width^(2/3), laid in rows of width / N tiles, as (N, tiles to a row).
// (0, 0) when the image holds no such layout (N below 2, a width that is not a whole number of
// tiles, or too few rows of tiles): the pass then leaves the colour as it is.
maths::vector2 LutTiles(int width, int height);

}  // namespace glimmora::sticker
