#pragma once
// The recognition stand-in's detector over the runtime's detection input: on each update of the
// recognition's node it hands over the selected source's faces as the recognition module answers
// them, all in pixels: cvFace, per face the 106 landmark x, y pairs with the head's pitch, yaw and
// roll in degrees as the first numbers of points 109, 110 and 111 (elements 217, 219, 221);
// cvForeheadDetection, the 23 forehead points of our landmark model; cvAdvancedLandmark, for faces
// whose record has the 134 extra points, the landmarks and then those (points 107 to 240). Besides,
// the frame size and the mean skin colour of the cheeks.
//
// Forehead model: 23 points, right to left, on the upper half of an ellipse centred between contour
// points 1 and 33, its first axis from that centre to point 33, its second at right angles towards
// the brows, 1.8 times as long as the centre's distance to the mean of the brow points 34-43.
//
// Mean skin colour: the mean of the camera frame's pixels (0..255) over two squares of 5 pixels, on
// the cheeks midway between contour points 6 and 28 and nose point 47; 0s without a frame or a face.
#include <optional>
#include <vector>

#include "detection/records/face_info.h"
#include "detection/records/frame_size.h"
#include "maths/maths.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/vision/recognition_component.h"
#include "render/nodes/virtual_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::beauty {

// The 23 forehead points of a face's 106 landmarks (pixels).
std::vector<maths::vector2> ForeheadPoints(const std::vector<maths::vector2>& landmarks);
// The mean colour of the cheeks of one face (0..255), or 0s.
maths::vector3 CheekSkinColour(const tamrixcore::PixelStream* frame,
                               const std::vector<maths::vector2>& landmarks);

vision::RecognitionComponent::Detector DetectionFeed(runtime::Runtime& runtime);
// The results of the face records on a frame of the size (faces with fewer than 106 landmarks left out);
// meanSkin, when given, gets the first face's cheek colour on `frame`.
value::Value FaceResults(const detection::FaceList& records, const detection::FrameSize& size,
                         const tamrixcore::PixelStream* frame, maths::vector3* meanSkin);

// The camera picture the recognition reads: a texture naming "DEVICE_CAPTURE".
tamrixcore::TexturePtr CaptureTexture();

// A recognition component on `node` finding faces and their foreheads in `capture` every frame
// (video mode, results shared), fed by `detector`; null when the node cannot make one.
std::shared_ptr<vision::RecognitionComponent> MakeFaceRecognition(
    render::VirtualNode& node, const tamrixcore::TexturePtr& capture,
    const vision::RecognitionComponent::Detector& detector);

}  // namespace glimmora::beauty
