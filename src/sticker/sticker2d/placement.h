#pragma once
// The placement arithmetic of the 2D frame-sequence stickers: where a part authored against the face
// template sits relative to the head, how big it is drawn, and the clip-space corners of the parts
// placed on the screen (foreground, background) or on a detected hand. Pure functions: the stickers
// compute these once at parse time (anchor, scale, corners) or per draw (hand corners).
//
// Frame points are frame pixels from the frame's top-left corner, y down. Scaled corners are relative
// to the anchor, y up, in the order top-left, top-right, bottom-left, bottom-right.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "sticker/template/facedefined.h"

namespace glimmora::sticker::sticker2d {

using Corners = std::array<float, 8>;

// The depth of a template point relative to the head origin, in world units; nothing beyond the
// table (above point 114).
std::optional<double> LandmarkDepth(std::int64_t index);

// One entry of a part's positionX: a frame point and the template point it sits on.
struct AnchorEntry {
  double x = 0, y = 0;
  std::int64_t index = 0;
};

struct Anchor {
  facedefined::Point frameOffset{};  // (ox, oy): mean of the frame points
  facedefined::Point canvas{};       // A: mean of the template points, canvas pixels
  double depth = 0;                  // zA: mean depth of the template points
  bool nosePin = false;              // the part is pinned to the detected nose tip
};

// The anchor of a non-empty entry list; nothing when the list is empty or an index has no template
// point or no depth.
std::optional<Anchor> AnchorOf(std::span<const AnchorEntry> entries);

// The scale from two frame-point/template-point pairs: the template distance over the frame
// distance; 1 when the frame points coincide or an index has no template point.
double ScaleOf(const AnchorEntry& pointA, const AnchorEntry& pointB);

struct FrameSize {
  double width = 0, height = 0;
};

// The part's corners relative to the anchor, in template pixels, at scale s and stickerScaleMod.
Corners ScaledCorners(FrameSize frame, facedefined::Point frameOffset, double s);
// Corners converted from template pixels to world units.
Corners ToWorld(const Corners& templatePixels);

struct LocalPosition {
  double x = 0, y = 0, z = 0;
};
// The node's position below the head node.
LocalPosition LocalPositionOf(const Anchor& anchor);

// (H / W) / (ch / cw): how much taller the screen is than the canvas.
double AspectRatio(FrameSize screen, FrameSize canvas);

// Clip-space corners of a foreground part drawn over a canvas of that size on a screen of aspect as.
Corners ForegroundCorners(const Anchor& anchor, FrameSize frame, double s, FrameSize canvas, double as);
// Clip-space corners of a background part on a screen of aspect as.
Corners BackgroundCorners(double as);

// The clip-space shift that puts a nose-pinned anchor (at clip position anchorClip) on the detected
// nose tip; nothing without a nose landmark or for the placeholder of a missing face (a coordinate
// beyond nilfacejudge in magnitude), so the last shift stays.
std::optional<facedefined::Point> NosePinOffset(std::optional<facedefined::Point> noseTip,
                                                facedefined::Point anchorClip);

// The hand placement's factor for a gesture whose rectangle measures rw by rh (relative units).
double HandFactor(std::int64_t gesture, double rw, double rh, facedefined::Size handSize);

// A detected hand rectangle and the action's centre, relative units; without a centre the rectangle's
// middle serves.
struct HandRect {
  double l = 0, t = 0, r = 0, b = 0;
  std::optional<facedefined::Point> centre;
};
// The corners of a hand-placed part: its scaled corners sized by the gesture's factor and centred on
// the rectangle; screenAspect is H / W.
Corners HandCorners(const Corners& scaled, std::int64_t gesture, const HandRect& rect,
                    facedefined::Size handSize, double screenAspect);

// The order within the Sticker layer: zPosition plus -3000 (background) or -2000, or -2000 plus the
// manager's addIndex without a zPosition.
std::int64_t RenderOffset(std::int64_t positionType);
double RenderOrder(std::int64_t positionType, std::optional<double> zPosition, std::int64_t addIndex);

}  // namespace glimmora::sticker::sticker2d
