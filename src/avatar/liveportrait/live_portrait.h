#pragma once
// liveportrait: the module `liveportrait`, one still photo brought to life. The face library's
// portrait model (LivePortrait) is fitted to the photo's landmarks and cuts it into a mesh; the
// keyframe player drives its blendshapes, head angles, iris offsets and scale; the portrait renderer
// redraws the mesh every frame into its own target, with the mouth rig's teeth and tongue and the
// warped wrinkle maps. There is one live portrait in a runtime (runtime.Get<liveportrait>()).
//
// Desktop (the photo, the animation and the wrinkle files named by a configuration file, landmarks
// from the portrait detector):
//   lp.Initialize(1000, 4000); lp.SetFboSize({720, 1280});
//   lp.LoadConfig("test:liveportrait/config.json"); while (!lp.IsMLInitDone()) wait;
//   lp.UpdateTessalyMaterial(); every frame lp.Update(frameSeconds); lp.GetPortraitTex();
// Host (photo, record, hair mask and file paths from the host bridge's AI):
//   lp.Initialize(start, last); lp.SetFboSize(size); lp.SetAnimPath(path);
//   lp.UpdateTessalyMaterial(); every frame lp.Update(elapsedMs);
//
// Everything runs on the script thread; a build allocates, a frame only rewrites vertex positions
// and parameters.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/liveportrait/portrait_render.h"
#include "maths/maths.h"
#include "platform/face/tolmi/live_portrait.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::avatar::liveportrait {

class portraitAnim;
class portraitml;
class mouthrig;

// The portrait landmark record's layout (at least kRecordValues numbers).
namespace record {
inline constexpr std::size_t kFace = 0;          // 106 face landmarks, x then y
inline constexpr std::size_t kExtra = 212;       // points 106-239 of the 240-point layout
inline constexpr std::size_t kForehead = 480;    // 23 forehead points
inline constexpr std::size_t kFirstIris = 526;   // 19 contour points, then the centre
inline constexpr std::size_t kSecondIris = 566;  // the same
inline constexpr std::size_t kAngles = 606;      // pitch, roll, yaw in degrees
inline constexpr std::size_t kExpression = 609;  // 17 values
inline constexpr std::size_t kRecordValues = 626;
}  // namespace record

// The 240-point layout's point p (p - 106 counted into the extra points) that lip landmark 84 + j
// takes.
inline constexpr int kMouthSubstitution[20] = {70,  73,  76, 78, 80, 83,  86,  130, 128, 126,
                                               124, 122, 87, 90, 95, 100, 103, 116, 111, 106};

// What ParseLandmarks reads of a record.
struct PortraitInfo {
  std::vector<float> face_lmk;               // 212: the 106 face landmarks after the mouth substitution
  std::vector<float> forehead_lmk;           // 46
  std::vector<float> right_iris, left_iris;  // 38 each
  maths::vector2 right_iris_center{0.0f}, left_iris_center{0.0f};
  maths::vector3 angle{0.0f};     // pitch, roll, yaw in degrees
  std::vector<float> expression;  // 128, the first 17 from the record
  float tongue = 0.0f;
  std::vector<float> lmk_visibility;
  tamrixcore::TexturePtr hair_mask;
};

// The record parsed; the iris groups swapped when `desktop` (the detector's first group is the left
// eye). Nothing for a record shorter than record::kRecordValues.
std::optional<PortraitInfo> ParsePortraitRecord(const std::vector<float>& values, bool desktop);

// The face library's portrait model over the morph mesh's layout (the 169 points and their triangle
// table).
std::shared_ptr<face::tolmi::LivePortrait> MakePortraitModel();

class liveportrait {
 public:
  explicit liveportrait(runtime::Runtime& runtime) : runtime_(runtime) {}

  // What each build makes its native model with (MakePortraitModel unless replaced).
  std::function<std::shared_ptr<face::tolmi::LivePortrait>()> makeModel = &MakePortraitModel;

  // Milliseconds on the time axis of Update.
  double start_time = 0, last_time = 10000;
  // Seconds accumulated by Update in desktop mode.
  double timer = 0;
  bool windows_platform = false;
  bool inited = false;
  double w = 0, h = 0;
  tamrixcore::PixelStreamPtr portrait;
  tamrixcore::TexturePtr portraitTexture;  // desktop: the texture the photo came from
  std::string portraitPath;                // desktop: the photo's path, for the detector
  std::string anim_path;
  std::shared_ptr<face::tolmi::LivePortrait> face_model;
  std::shared_ptr<portraitRender> render;
  PortraitInfo info;
  std::vector<maths::vector2> wrinkleCoords;
  tamrixcore::TexturePtr wrinkleTex, foreheadMask, ldecreeMask, rdecreeMask;
  double foreheadWrinkleFactor = 0, decreeWrinkleFactor = 0;
  std::string lowerteeth, upperteeth, tongue;
  std::string morphablePath, basisPath, templatePath, blendshapePath, trackPath;

  // The channel numbers of the keyframe player for the model's blendshapes (0 .. B - 1), then
  // "pitch" B, "yaw", "roll", "l_iris_x", "l_iris_y", "r_iris_x", "r_iris_y", "scale" (B + 7).
  std::map<std::string, int> ChannelMap() const;

  // Absent times take 0 and 10000 ms. A new renderer (the one of an earlier use that was not
  // released is cleared first, with the mouth rig), timer 0, host mode, no model, photo or detector,
  // not built.
  void Initialize(std::optional<double> startTime = std::nullopt,
                  std::optional<double> lastTime = std::nullopt);
  // w, h the target's size; the renderer's target made anew.
  void SetFboSize(maths::vector2 size);
  // Desktop mode: the configuration file's photo, animation and wrinkle files, the detector started.
  // False for an unreadable file or one without "img" or "anim_file".
  bool LoadConfig(const std::string& path);
  void SetAnimPath(const std::string& path) { anim_path = path; }
  // True once the detector exists and reports ready.
  bool IsMLInitDone() const;
  // Builds (or rebuilds) the portrait from the current photo; false at the first step that fails.
  bool UpdateTessalyMaterial();
  // One frame: desktop `def` is the frame time in seconds, host mode the elapsed time in ms.
  void Update(double def);
  // The portrait target's texture; before SetFboSize a new texture of the photo at each call;
  // nothing after ReleaseResource.
  tamrixcore::TexturePtr GetPortraitTex();
  // Everything but the detector dropped, cleared and destroyed.
  void ReleaseResource();

  // The frame of the animation Update shows at `def` (desktop mode advances the timer), held to 1
  // through the last frame.
  double FrameAt(double def);

  tamrixcore::TexturePtr LoadTexture(const std::string& path);
  void LoadWrinkleResource(const std::optional<std::string>& coordsPath,
                           const std::optional<std::string>& wrinkle,
                           const std::optional<std::string>& forehead,
                           const std::optional<std::string>& ldecree,
                           const std::optional<std::string>& rdecree);
  bool LoadResources();
  bool ParseLandmarks(const std::vector<float>& values);
  void ClearPortraitInfo() { info = {}; }
  bool CheckFace();
  bool InitTolmiran();
  bool InitAnimeController(const std::string& path);
  void InitMouth(const std::string& lower, const std::string& upper, const std::string& tongueFolder);
  void ResetRenders();
  bool SetRender(const std::vector<maths::vector3>& points, const std::vector<maths::vector2>& texCoords,
                 const std::vector<float>& flags, const PortraitAnchors& anchors,
                 const std::vector<std::uint32_t>& triangles);

 private:
  PortraitAnchors CurrentAnchors(bool rest) const;
  bool LoadHostResources();
  bool LoadDesktopResources();

  runtime::Runtime& runtime_;
};

}  // namespace glimmora::avatar::liveportrait
