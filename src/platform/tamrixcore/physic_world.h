#pragma once
// PhysicWorld: the physics world of a scene (Scene::GetPhysicWorld). Owners of a scene's frame step it
// once a frame: Update with the frame time, the largest number of fixed sub-steps and the sub-step
// length, then UpdateKinematics with the error threshold and the largest number of iterations of the
// kinematic solve.
//
// This world simulates nothing yet: it counts the steps it is asked for and keeps the arguments of the
// last one, which is all its callers rely on so far.
#include <cstdint>

namespace glimmora::tamrixcore {

class PhysicWorld {
 public:
  struct Step {
    double timespan = 0.0;
    int maxSubSteps = 0;
    double fixedStep = 0.0;
  };
  struct KinematicsStep {
    double threshold = 0.0;
    int iterations = 0;
  };

  void Update(double timespan, int maxSubSteps, double fixedStep) {
    ++steps_;
    lastStep_ = {timespan, maxSubSteps, fixedStep};
  }
  void UpdateKinematics(double threshold, int iterations) {
    ++kinematicsSteps_;
    lastKinematics_ = {threshold, iterations};
  }

  std::uint64_t StepCount() const { return steps_; }
  std::uint64_t KinematicsCount() const { return kinematicsSteps_; }
  const Step& LastStep() const { return lastStep_; }
  const KinematicsStep& LastKinematics() const { return lastKinematics_; }

 private:
  std::uint64_t steps_ = 0;
  std::uint64_t kinematicsSteps_ = 0;
  Step lastStep_;
  KinematicsStep lastKinematics_;
};

}  // namespace glimmora::tamrixcore
