#pragma once
// Posing a skeleton from key frames: every track sets the local transform of the joint of its name
// at a (fractional) frame, between the two frames around it. Tracks of joints the skeleton lacks are
// passed over, which is what lets one model's key frames drive another's skeleton by joint names.
#include <memory>
#include <string>

#include "platform/meshfile/mesh_data.h"

namespace glimmora::tamrixcore {

class SkeletonComponent;

void ApplyKeyFrames(const SkeletonComponent& skeleton, const meshfile::KeyFrames& frames, double frame);

// Reads a key-frame file through the resource system's paths; null with a logged message.
std::shared_ptr<const meshfile::KeyFrames> LoadKeyFrames(const std::string& path);

}  // namespace glimmora::tamrixcore
