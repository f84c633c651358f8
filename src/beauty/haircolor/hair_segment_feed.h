#pragma once
// The hair segmentation of a package scene: its SegmentComponent has no network of its own, so it
// takes the hair detector's mask and boxes (CNNSEG_FULL_HAIR in the detector registry). Making the
// feed switches the hair detector on; every update of the component's node then hands the latest
// mask over with the box around all hair boxes in mask pixels, {x, y, w, h}, as "mlDataResult". A
// frame that gives no mask or no box leaves the last ones handed over. A new mask is bound under
// "DEVICE_SEGMENT_HAIR" too, the name the component published its own under.
#include <optional>

#include "detection/detection_fwd.h"
#include "detection/ml/results.h"
#include "maths/maths.h"
#include "platform/vision/segment_components.h"

namespace glimmora::beauty {

// The box around the detector's boxes (xmin, ymin, xmax, ymax in relative coordinates of the mask,
// -1 to 1 and y up; cut at the mask's edges) in pixels of a mask of `maskSize`, y down: x, y, w, h;
// absent without a box, or when the mask or the union is empty.
std::optional<maths::vector4> HairBoxInMask(const detection::BoxList& boxes, maths::vector2 maskSize);

vision::SegmentComponent::Source HairSegmentFeed(detection::faceseg& registry);

}  // namespace glimmora::beauty
