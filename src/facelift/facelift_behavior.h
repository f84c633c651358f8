#pragma once
// FaceliftBehavior: the effect editor's behaviour for tuning the fifteen-type face lift
// ("FaceliftBehavior", made from "comm:script/behavior/facelift_behavior.lua"). A node of an editor
// scene carries it; it previews the driver's editor face quad on the camera video or on a still test
// image with its stored landmarks, shows every lens parameter of the driver's parameter file as a
// member, switches each of the fifteen warp libraries on or off with a temporary strength, and through
// EnableFaceLift sets all libraries to full or zero strength and saves the parameters.
//
// Members, in the order the editor shows and stores them (editor_keys.h has the keys): Camera and
// Recognition (references), the five fall-offs, per key the switch and coefficient of every library
// registered before it and then the key's own members, EnableFaceLift ("Open" 1, "Close" 0), Image
// (a picture file) and Video_Image ("Video" 1, "Image" 2). A member's value lives in the object's
// field of its name; each setter stores it there first.
//
// The driver is the runtime's kolv::FaceliftOptimize. Parameter members reach it once its editor quad
// exists, library switches once Init has run, fall-offs and coefficients at once. EnableFaceLift
// reaches it once Init has run; a choice made before (a saved scene's) is applied by Init, after it
// switched every library off, so the preview follows the member (without saving the parameters). Init also
// gives the driver the coefficient members again, since the quad's set-up restarts every temporary strength
// at 1.
//
// A test image's landmarks come from the file beside it, its name up to the last "." then ".json":
// the object "value0" with "feature_points" (x, y pairs in pixels) and "pitch_yaw_roll". A missing
// or incomplete landmark file, or an image path without ".", is logged and the face quad stays hidden.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/behavior/orvel_behavior.h"
#include "facelift/landmarks.h"
#include "maths/maths.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::vision {
class RecognitionComponent;
}
namespace glimmora::facelift {

namespace kolv {
class FaceliftOptimize;
}

inline constexpr const char* kFaceliftBehaviorPath = "comm:script/behavior/facelift_behavior.lua";

class FaceliftBehavior : public core::OrvelBehavior {
 public:
  static const value::ClassPtr& Class(const value::ClassTable& classes);

  // Made by its class (the bundle reader and scripts) with the runtime the class was described in,
  // which it then works with (its driver, detection, json reader and files).
  explicit FaceliftBehavior(runtime::Runtime& runtime);

  // Landmarks (129 points: 106 face points, then 23 forehead points, in pixels) and the angles
  // (pitch, roll, yaw).
  struct Landmarks {
    LandmarkList points;
    maths::vector3 angles{0.0f};
  };

  // What the constructor does: readParams, not inited, EnableFaceLift 1, Image empty, Video_Image 1.
  void Construct();
  void readParams();
  void initLibraryControlUICoef(bool on);
  void Init();
  void ChangeValue(int key_index, const std::string& attribute, double value);
  std::optional<Landmarks> GetLandmarks();
  void SetImage();
  void SwitchVideo();

  // The setters of the members that act (the field is already stored).
  void OnEnableFaceLift(double value);
  void OnLibrarySwitch(std::string_view lib, bool on);
  void OnLibraryCoef(std::string_view lib, double coef);

  bool inited() const { return inited_; }
  kolv::FaceliftOptimize& Driver() const;
  const std::shared_ptr<render::QuadNode>& Quad() const { return quad_; }

 protected:
  void _OnAwake() override;
  void _OnUpdate(double def) override;
  void _OnDestroy() override {}

 private:
  std::shared_ptr<tamrixcore::Node> HostNode() const;
  std::shared_ptr<tamrixcore::CameraComponent> Camera() const;
  std::shared_ptr<vision::RecognitionComponent> Recognition() const;
  double Number(std::string_view field, double otherwise) const;
  // The test image's landmarks and angles, or nothing (logged).
  std::optional<Landmarks> ImageLandmarks(const std::string& image) const;

  runtime::Runtime& runtime_;
  bool inited_ = false;
  std::shared_ptr<tamrixcore::Node> bg_node;
  std::shared_ptr<tamrixcore::RenderComponent> bg_render;
  std::shared_ptr<render::QuadNode> quad_;
  std::shared_ptr<tamrixcore::TextureEntity> capture_;
};

// Describes the script class of FaceliftBehavior in the runtime's class table and registers the
// behaviour file (kFaceliftBehaviorPath), when its library installs; its objects are made with that
// runtime.
void RegisterFaceliftBehaviorFile(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::facelift
