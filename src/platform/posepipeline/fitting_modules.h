#pragma once

#include "runtime/runtime_fwd.h"
// The script modules of the pose-driving test entry's stand-ins, each over the runtime's one object of
// its module. Poses, matrices and lists of pairs go in and out as lists of rows (a row a list of
// numbers or a vector).
//   avatar.posedection.vnectdection_file  Initialize(model, folder) -> true; Estimate(frame or nil) ->
//                                         pose2d, pose3d, scores (nothing without a recording)
//   avatar.skeletonfit.camera_correction  Initialize(heatmapHeight, centreU, focal), which also sets
//                                         the module's field `viewmat` (four rows); Correct(pose2d,
//                                         pose3d) -> translation, rotation (two vector3s)
//   avatar.skeletonfit.skeletonfit_pos    Initialize(lengths, pairs, viewmat) -> true
//   avatar.retarget.laplacianretarget     SetupInitPose(source, model); SetupCollisionMat(matrix,
//                                         vector, weight); SetupStaticAnchor(joints, weight);
//                                         SetupFrameLinkData(frames); CaculateWeightFromLink(links,
//                                         weight), a link {joint, {linked joints}}; SetupBoneData(pairs,
//                                         lengths, weight); Minimize() -> rows
// A list of the wrong shape is refused, logged with the operation's name, and changes nothing.
namespace glimmora::posepipeline {

void RegisterFittingModules(runtime::Runtime& runtime);

}  // namespace glimmora::posepipeline
