#pragma once
// The frame step the per-type face-lift drivers (four-type and fifteen-type) share: the faces of a
// detection update reshaped one by one, written back into their records, and chained over the layer.
#include <cstddef>
#include <functional>
#include <optional>

#include "detection/records/face_info.h"
#include "facelift/dovra_points.h"
#include "facelift/face_chain.h"
#include "render/render_fwd.h"

namespace glimmora::detection_sources {
class basevideodetect;
}
namespace glimmora::facelift {

// Draws one face (its position in the list, its point lists, its pose) and answers the warped list.
using DrawFace =
    std::function<LandmarkList(std::size_t, const DovraPoints&, const std::optional<maths::vector3>&)>;

// The first maxFaces faces, stopping at one without its 106 landmarks: each drawn, and the parts of
// its warped list that are complete written back. Answers the number of faces drawn.
std::size_t ReshapeFaces(const detection::FaceList& faces, std::size_t maxFaces, const DrawFace& draw);

// Where a per-type driver draws its frame: the layer it sits on, the sequence its slots hide at when
// the layer has no camera, the face quads' diffuse slot, and whether the source's extra points are
// sent back with its landmarks.
struct PerTypeLayer {
  render::RenderQueue& queue;
  int fallbackSequence;
  int diffuseSlot;
  bool sendExtra;
};

// One frame of a set-up driver on its chain: every slot hidden; when `on`, the source's faces
// reshaped (ReshapeFaces, on a copy of the list: the host's answer to the send may change it), the
// moved points sent back to the source and the drawn faces chained over the layer's input. The
// overlay stays hidden when off or when no face was drawn.
void DrawPerTypeFrame(FaceChain& chain, const PerTypeLayer& layer, bool on,
                      detection_sources::basevideodetect& source, std::size_t maxFaces, const DrawFace& draw);

// Editor landmarks from pixels (origin top left, y down) of an image of that size to relative
// coordinates, in place; false (nothing converted) without 106 landmarks or for an empty size.
bool EditorPointsFromPixels(LandmarkList& keypoints, maths::vector2 size);

}  // namespace glimmora::facelift
