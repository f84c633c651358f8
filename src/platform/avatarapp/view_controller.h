#pragma once
// VtuberViewController: the avatar manager's view controller (stand-in), what the avatar entry's
// game modes, drags and pinches reach. It works on the avatar (the manager's node) and the scene's
// main camera as they stood when the manager woke:
//   SwitchViewConfig(key, time)  moves the camera to the preset of the key (an offset from its
//                                authored place: Prepare (0, 0, 0), Dressing (0, 0, 0.5), FaceEdit
//                                (0, 0.1, -0.5), ViewBG (0, 0, 1.5), Living (0, 0, 0.25)) in a straight
//                                line over `time` seconds of the manager's updates (0: at once); an
//                                unknown key is logged and changes nothing;
//   RotateAvatar(n)              turns the avatar about the world's vertical by n degrees (positive
//                                counter-clockwise seen from above);
//   MoveAvatar(n)                raises the avatar by n x 0.01;
//   MoveCamera(n)                puts the camera n along its view axis from its preset place (what a
//                                pinch hands is the total since it began, so this is not cumulative).
#include <memory>
#include <optional>
#include <string>

#include "core/object_model.h"
#include "maths/maths.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::avatarapp {

class VtuberViewController : public core::Object {
 public:
  static constexpr double kRaisePerUnit = 0.01;

  // The presets' offsets; nothing for an unknown key.
  static std::optional<maths::vector3> Preset(const std::string& key);

  void Attach(const tamrixcore::NodePtr& avatar, const tamrixcore::NodePtr& camera);
  bool SwitchViewConfig(const std::string& key, double time);
  void RotateAvatar(double degrees);
  void MoveAvatar(double units);
  void MoveCamera(double along);
  // One step of a running transition.
  void Advance(double frameTime);

  const maths::vector3& offset() const { return offset_; }
  double cameraAlong() const { return along_; }

 private:
  void PlaceCamera();

  std::weak_ptr<tamrixcore::Node> avatar_;
  std::weak_ptr<tamrixcore::Node> camera_;
  maths::vector3 cameraBase_{0.0f};
  maths::vector3 offset_{0.0f};  // the camera's preset offset now
  maths::vector3 from_{0.0f}, to_{0.0f};
  double elapsed_ = 0, duration_ = 0;
  double along_ = 0;
};

}  // namespace glimmora::avatarapp
