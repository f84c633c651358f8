#pragma once
// SoftBody: what the node manager asks of a soft body of the avatar (hair, a skirt) that the soft-body
// loader announces with "OnCreatePhysicsFinished". The payload is the soft body as a value: a native
// object of a class that also derives from SoftBody. Once a frame, after the default scene's physics
// world has stepped, the node manager runs `update` of every soft body it holds, in load order, so
// that each writes its simulated vertices back to its mesh and its bound joints.
namespace glimmora::avatar::halvine3d {

class SoftBody {
 public:
  virtual ~SoftBody() = default;
  virtual void update() = 0;
};

}  // namespace glimmora::avatar::halvine3d
