/*
 * Turns a parsed part record into its placement and then into the first corners of its quad.
 * GeometryOf must run first, because InitialCorners takes its result and picks the coordinate
 * space by positionType.
 */
#include "sticker/sticker2d/part_geometry.h"

#include "sticker/template/facedefined.h"
#include "sticker/vocabulary/sticker2ddefine.h"

namespace glimmora::sticker::sticker2d {

std::optional<PartGeometry> GeometryOf(const PartRecord& part) {
  const std::optional<Anchor> anchor = AnchorOf(part.anchors);
  if (!anchor) return std::nullopt;
  PartGeometry geometry;
  geometry.anchor = *anchor;
  // Without scale points the default of 1 stays. This must precede ScaledCorners, which reads
  // geometry.scale.
  if (part.scale) geometry.scale = ScaleOf(part.scale->pointA, part.scale->pointB);
  geometry.scaled = ScaledCorners(part.frame, anchor->frameOffset, geometry.scale);
  geometry.local = LocalPositionOf(*anchor);
  return geometry;
}

Corners InitialCorners(const PartRecord& part, const PartGeometry& geometry, FrameSize screen) {
  namespace type = sticker2ddefine::positionType;
  const facedefined::Size canvas = facedefined::Template().cavasSize;
  const FrameSize cs{canvas.width, canvas.height};
  if (part.positionType == type::ForeGround) {
    // Starts from the raw frame size and scale, not from geometry.scaled, which already includes
    // stickerScaleMod.
    return ForegroundCorners(geometry.anchor, part.frame, geometry.scale, cs, AspectRatio(screen, cs));
  }
  if (part.positionType == type::Background) return BackgroundCorners(AspectRatio(screen, cs));
  return ToWorld(geometry.scaled);
}

}  // namespace glimmora::sticker::sticker2d
