#pragma once
// The detection sources are written in the terms of the detection input they fill: inside
// glimmora::detection_sources the records, poses and detectors of glimmora::detection are named
// without qualification.
namespace glimmora::detection {}

namespace glimmora::detection_sources {
using namespace ::glimmora::detection;
}  // namespace glimmora::detection_sources
