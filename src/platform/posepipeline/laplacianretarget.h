#pragma once
// laplacianretarget: the Laplacian retargeting of the pose-driving test entry
// ("avatar.retarget.laplacianretarget"), the form a script sets up anew every frame over the solver
// optimization::LaplacianRetarget (its terms and weights are described there):
//   SetupInitPose(source, model)          the source pose and the model's current pose; the problem
//                                         has as many joints as the source;
//   SetupCollisionMat(A, b, weight)       the collision rows of collisionhandler.CaculatePD, over the
//                                         collision handler's bones (getCollisionBoneId); A without
//                                         rows leaves the frame without collision terms; a shape that
//                                         does not fit the bones is refused (false, logged);
//   SetupStaticAnchor(joints, weight);
//   SetupFrameLinkData(frames)            the window of the link weights;
//   CaculateWeightFromLink(links, weight) the bone links and their weight, then the link weights of
//                                         this frame's source (the same links as the last frame keep
//                                         their window's data);
//   SetupBoneData(pairs, lengths, weight) the bone pairs, the model's bone lengths (one per pair) and
//                                         the pairs' weight;
//   Minimize()                            one row per joint, metres.
#include <utility>
#include <vector>

#include <Eigen/Core>

#include "platform/optimization/laplacian_retarget.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::posepipeline {

class laplacianretarget {
 public:
  explicit laplacianretarget(runtime::Runtime& runtime);
  explicit laplacianretarget(std::vector<int> collisionBones) : collisionBones_(std::move(collisionBones)) {}

  void SetupInitPose(optimization::Pose3 source, optimization::Pose3 model);
  bool SetupCollisionMat(Eigen::MatrixXd a, Eigen::VectorXd b, double weight);
  void SetupStaticAnchor(std::vector<int> joints, double weight);
  void SetupFrameLinkData(int frames);
  void CaculateWeightFromLink(std::vector<optimization::BoneLink> links, double weight);
  void SetupBoneData(std::vector<std::pair<int, int>> pairs, const std::vector<double>& lengths,
                     double weight);
  optimization::Pose3 Minimize();

  const optimization::LaplacianRetarget& Solver() const { return solver_; }

 private:
  std::vector<int> collisionBones_;
  optimization::LaplacianRetarget solver_;
};

}  // namespace glimmora::posepipeline
