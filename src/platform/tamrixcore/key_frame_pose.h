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

// A pose between two clips: every joint the first clip poses takes (1 - weight) of its pose at
// `fromFrame` and `weight` of the second clip's at `toFrame` (positions and scales mixed, rotations
// slerped); a joint only the first clip poses keeps that pose, one only the second poses takes the
// second's. Weight 0 is the first clip's pose, 1 the second's.
void BlendKeyFrames(const SkeletonComponent& skeleton, const meshfile::KeyFrames& from, double fromFrame,
                    const meshfile::KeyFrames& to, double toFrame, double weight);

// Reads a key-frame file through the resource system's paths; null with a logged message.
std::shared_ptr<const meshfile::KeyFrames> LoadKeyFrames(const std::string& path);

}  // namespace glimmora::tamrixcore
