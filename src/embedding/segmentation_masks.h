#pragma once
// Segmentation masks a host hands (include/glimmora/glimmora.h, SetSegmentationMask): made a mask
// stream of the runtime's ML service, which its detector of that kind answers from its next run on.
#include <string>

#include "glimmora/glimmora.h"
#include "runtime/runtime.h"

namespace glimmora::embedding {

// Feeds the mask (and its box around the pixels of 128 or more) to the runtime's ML service, under the
// type of the hair or the portrait detector; false, with the reason, for a mask of an unknown kind,
// without pixels, larger than the image limits, with a short or negative stride, or whose buffer (when
// its length is given) is shorter than its rows. Nothing is allocated before the mask is checked.
bool HandSegmentationMask(runtime::Runtime& runtime, const SegmentationMask& mask, std::string& error);

}  // namespace glimmora::embedding
