#pragma once
// The person segmentation of a package scene: its SegmentComponent has no network of its own, so it
// takes the portrait detector's mask (CNNSEG_FULL in the detector registry). Making the feed switches
// the portrait detector on; every update of the component's node then hands a new mask over as the
// component's coverage (its red channel), which its mask texture shows and its contours are traced
// from. A frame without a new mask leaves the last one.
#include "detection/detection_fwd.h"
#include "platform/vision/segment_components.h"

namespace glimmora::filter {

vision::SegmentComponent::Source PortraitSegmentFeed(detection::faceseg& registry);

}  // namespace glimmora::filter
