#pragma once
// A part's placement computed once at parse time from its record: anchor, scale, scaled corners and
// the node's position below the head, and the corners the quad is first built with.
#include <optional>

#include "sticker/sticker2d/part_record.h"
#include "sticker/sticker2d/placement.h"

namespace glimmora::sticker::sticker2d {

struct PartGeometry {
  Anchor anchor;
  double scale = 1;
  Corners scaled{};  // template pixels, relative to the anchor (kept by hand-placed parts)
  LocalPosition local;
};

// Nothing when the anchor has no placement (an index without a template point or a depth).
std::optional<PartGeometry> GeometryOf(const PartRecord& part);

// The quad's first corners: clip space for foreground and background parts (on a screen of that
// size), world units relative to the anchor for the others.
Corners InitialCorners(const PartRecord& part, const PartGeometry& geometry, FrameSize screen);

}  // namespace glimmora::sticker::sticker2d
