/*
 * Forwards a script's per-frame setup to the optimization solver, joining solver calls that belong
 * together and keeping their order. The collision bones are fixed at construction and decide how
 * wide a collision matrix must be. The other data goes straight into the solver, which Minimize
 * then runs.
 */
#include "platform/posepipeline/laplacianretarget.h"

#include <string>

#include "core/logging.h"
#include "platform/posepipeline/collisionhandler.h"
#include "runtime/runtime.h"

namespace glimmora::posepipeline {

laplacianretarget::laplacianretarget(runtime::Runtime& runtime)
    : laplacianretarget(runtime.Get<collisionhandler>().getCollisionBoneId()) {}

// The joint count is read before the source pose is moved away; afterwards its size would no
// longer be reliable.
void laplacianretarget::SetupInitPose(optimization::Pose3 source, optimization::Pose3 model) {
  solver_.SetupCeres(static_cast<int>(source.size()));
  solver_.SetupInitPose(std::move(source), std::move(model));
}

// The bones and weight go in first, even if the rows are then refused. Each bone takes three
// columns, x, y and z, so 4 bones need 12.
bool laplacianretarget::SetupCollisionMat(Eigen::MatrixXd a, Eigen::VectorXd b, double weight) {
  solver_.SetupCollisionBone(collisionBones_, weight);
  const Eigen::Index columns = static_cast<Eigen::Index>(3 * collisionBones_.size());
  // An empty script list arrives as 0 x 0, so it is replaced by a matrix of no rows but the right
  // number of columns.
  if (a.rows() == 0 && b.size() == 0)
    return solver_.SetupCollision(Eigen::MatrixXd(0, columns), Eigen::VectorXd(0));
  if (solver_.SetupCollision(std::move(a), std::move(b))) return true;
  core::ERROR("laplacianretarget.SetupCollisionMat: the collision rows need " + std::to_string(columns) +
              " columns and one value each");
  return false;
}

void laplacianretarget::SetupStaticAnchor(std::vector<int> joints, double weight) {
  solver_.SetupStaticAnchor(std::move(joints), weight);
}

void laplacianretarget::SetupFrameLinkData(int frames) {
  solver_.SetupFrameLinkData(frames);
}

// The links go in before the weights are worked out from them. SetupBoneData likewise sets the
// pairs before their lengths.
void laplacianretarget::CaculateWeightFromLink(std::vector<optimization::BoneLink> links, double weight) {
  solver_.SetBoneLink(std::move(links), weight);
  solver_.CaculateWeightFromLink();
}

void laplacianretarget::SetupBoneData(std::vector<std::pair<int, int>> pairs,
                                      const std::vector<double>& lengths, double weight) {
  solver_.SetBonePair(std::move(pairs), weight);
  solver_.SetupBoneData(lengths);
}

optimization::Pose3 laplacianretarget::Minimize() {
  return solver_.Minimize();
}

}  // namespace glimmora::posepipeline
