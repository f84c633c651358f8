#pragma once
// Segmentation masks a host hands (include/glimmora/glimmora.h, SetSegmentationMask): made a mask
// stream of the runtime's ML service, which its detector of that kind answers from its next run on.
#include <string>

#include "glimmora/glimmora.h"
#include "runtime/runtime.h"

namespace glimmora::embedding {

// Feeds the mask (and its box around the pixels of 128 or more) to the runtime's ML service, under the
// type of the hair or the portrait detector; false, with the reason, for a mask without pixels or with a
// short stride.
bool HandSegmentationMask(runtime::Runtime& runtime, const SegmentationMask& mask, std::string& error);

}  // namespace glimmora::embedding
