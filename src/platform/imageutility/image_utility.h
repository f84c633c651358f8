#pragma once
// ImageUtility (module imageutility): the processor-side work of the lipstick scenes, over the camera
// frame and the mouths of up to three faces.
//
// BrightnessMap fills a highlight mask: the brightest share of the lip pixels of each face, laid out
// over the whole frame at the mask's (reduced) size. Points are frame pixels (origin top left, y
// down), 22 per face, face after face, as the highlight quad hands them over:
//   points 1-10   the upper lip: the outer line from the left corner to the right one, then the inner
//                 line back;
//   points 11-20  the lower lip: the left corner, the inner line to the right corner, the outer line
//                 back;
//   points 21-22  the left and the right mouth corner.
// A group with a negative coordinate is an absent face and is skipped. For each face:
//   1. The lip area: the mask pixels whose centres lie inside either lip polygon, each polygon first
//      drawn towards its centroid by reducepara.x (upper) or reducepara.y (lower), as a share of the
//      distance; pixels within reducepara.z of the mouth width of either corner are left out.
//   2. The brightness of a mask pixel is the luminance (0.299 R + 0.587 G + 0.114 B, 0..255) of the
//      frame pixel under its centre. With k = floor(HightLightPercent x lip pixels) (k 0: the face
//      gets no highlight), the cut-off is the lowest brightness at which at most k lip pixels are as
//      bright (ties that would make more are left out, so flat lips get none), then kept within
//      Threashold.x .. Threashold.y (shares of 255).
//   3. A lip pixel at or above the cut-off gets the strength 255 x min(1, (b - cut + 1) / (Threashold.z x
//      255 + 1)): Threashold.z 0 makes every such pixel full, a larger z fades the strength in.
//   4. The strengths are box-blurred with a radius of blurscale mask pixels (rounded; 0: none), kept
//      to the lip area, and strengths below reducepara.w x 255 are dropped.
// Red, green and blue of the mask all carry the strength; every pixel outside the lips is 0. The mask
// maps onto the frame by the ratio of their sizes (1 / DownSampling when the mask was made for this
// frame). False with a logged error, the mask untouched, for a frame or mask that is not well formed,
// a mask that is not RGB8, a factor below 1 or a group count below 0; groups beyond the list are not
// read.
//
// LipsVertex and LipsVertexPhone move the vertices of a lipstick layer's mouth mesh onto the faces.
// The mesh holds one block of vertices per face (48 on desktops, 92 on phones), face 1's first, and
// each vertex follows one detected point:
//   desktop vertices 1-20     landmarks 85-104 (the lip lines of the 106 landmarks, counted from 1);
//   phone vertices 1-64       extra landmarks 71-134 (the outer and inner lip lines of the 134);
//   then, on both, 28 points  landmarks 7-27 (the jaw), 48-52 (the lower nose edge), 83 and 84 (the
//                             nose sides).
// Each position is (x scale.x - 1, 1 - y scale.y, 0, 1) of its point in pixels, where scale is
// (2 / w, 2 / h) of the detection frame. The vertices of a face that the arrays do not hold (on
// phones also a face whose extra landmarks are negative, not detected) are put at (0, 0, 0, 0), so its
// triangles draw nothing. The stream is handed back to the render (ChangeVertexBuffer). False with a
// logged error for a render without a vertex stream holding positions, or a stream that is not whole
// blocks.
#include <cstdint>
#include <span>
#include <utility>

#include "maths/maths.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/render_component.h"

namespace glimmora::imageutility {

inline constexpr int kMouthPoints = 22;                 // points per face handed to BrightnessMap
inline constexpr int kGroupNumbers = 2 * kMouthPoints;  // numbers per face
inline constexpr int kLandmarks = 106;                  // landmarks per face
inline constexpr int kExtraLandmarks = 134;             // extra landmarks per face
inline constexpr int kDesktopBlock = 48;                // mouth-mesh vertices per face, desktops
inline constexpr int kPhoneBlock = 92;                  // mouth-mesh vertices per face, phones

struct MaskSize {
  int width = 0, height = 0;
};

class ImageUtility {
 public:
  // The mask size for a frame size and factor: each side divided and rounded down, at least 1 (a
  // factor below 1 counts as 1).
  static MaskSize MaskSizeFor(maths::vector2 frameSize, int downSampling);

  static bool BrightnessMap(const tamrixcore::PixelStream& frame, tamrixcore::PixelStream& mask,
                            std::span<const double> points, double hightLightPercent, int downSampling,
                            int groups, const maths::vector3& threashold, const maths::vector4& reducepara,
                            double blurscale);

  static bool LipsVertex(tamrixcore::RenderComponent& render, std::span<const maths::vector2> landmarks,
                         const maths::vector2& scale);
  static bool LipsVertexPhone(tamrixcore::RenderComponent& render, std::span<const maths::vector2> landmarks,
                              std::span<const maths::vector2> extraLandmarks, const maths::vector2& scale);
};

// Which detected point a mouth-mesh vertex of a face follows (counted from 0).
struct VertexSource {
  bool extra = false;  // from the extra landmarks (else from the 106)
  int index = 0;
};
// Vertex v (from 0) of a face's block of kDesktopBlock or kPhoneBlock vertices.
VertexSource DesktopVertexSource(int v);
VertexSource PhoneVertexSource(int v);

}  // namespace glimmora::imageutility
