#pragma once
// The pose pipeline's script modules, each over the runtime's one object of its module. A pose goes
// in and out as a list of rows, one row of numbers (or a vector3) per joint.
//   avatar.posedection.vnectdection  Initialize(model, folder) -> true; Estimate() -> pose2d, pose3d,
//                                    scores (nothing once the recording is gone)
//   avatar.filter.lowpassfilter      Initialize(t0, minCutoff, beta, derivativeCutoff); Filter(rows)
//   avatar.filter.fourier_filtering  Initialize(); Filter(rows)
//   avatar.filter.exp_moving_avg     Initialize(weights); Filter(rows)
//   avatar.posedection.debugske      Initialize(); Draw(pose3d)
//   avatar.posedection.debug2d       Initialize(); Draw(pose2d)
//   avatar.retarget.collisionhandler getCollisionBoneId() -> the joint list; CaculatePD(pose) -> depths,
//                                    directions, and the matrix (rows) and vector when a joint is inside
#include <optional>

#include "platform/posepipeline/filters.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::posepipeline {

void RegisterScriptModules(runtime::Runtime& runtime);

// The rows of a list value: each entry a list of numbers or a vector; none for anything else.
std::optional<Rows> RowsOf(const value::Value& list);
value::Value RowsValue(const Rows& rows);

}  // namespace glimmora::posepipeline
