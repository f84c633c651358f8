/*
 * Drives the dolly zoom frame by frame. Initialize creates the effect and loads the sounds; Update
 * then advances the clock, finds the centre between the eyes, works out a zoom from the key table
 * and passes both on through Send. The clock time_ and the key index t_ belong together: the curve
 * search only moves forward, so whenever time goes back to zero the index must go back to 1.
 */
#include "filter/builtin/dolly_main.h"

#include "detection_defined/defined.h"
#include "detection_sources/base_video_detect.h"
#include "filter/api/script_objects.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

// Indices into the face's keypoint array. UpdateCenter checks the array size against the right eye
// alone, which covers both as long as it stays the larger index.
constexpr std::size_t kLeftEye = 74;
constexpr std::size_t kRightEye = 77;

// A config that is no table gives an empty value, which Member accepts in turn, so a missing block
// ends up as a missing sound setting.
value::Value FilterBlock(const value::Value& rootconfig) {
  const value::TablePtr config = rootconfig.asTable();
  return config ? config->rawget("filter") : value::Value();
}

value::Value Member(const value::Value& table, std::string_view key) {
  const value::TablePtr t = table.asTable();
  return t ? t->rawget(key) : value::Value();
}

}  // namespace

// Built once and kept for the life of the program, since registered makers and DollyMain objects
// hold references into it.
const std::vector<DollyPackage>& DollyFamily() {
  static const std::vector<DollyPackage> family = {
      {"dramatic",
       "dramadolly.material",
       {{0.0, 0.0},
        {1.95, 0.05},
        {2.0, 0.08},
        {2.05, 0.08},
        {2.1, 0.18},
        {3.4, 0.2},
        {3.45, 0.33},
        {3.6, 0.35},
        {3.65, 0.5},
        {5.0, 0.55},
        {5.5, 0.6},
        {5.55, 0.78},
        {6.0, 0.8},
        {6.55, 0.85},
        {6.6, 1.05},
        {7.05, 1.08},
        {7.2, 1.1},
        {7.3, 1.4},
        {15.0, 1.5}},
       false},
      {"tuijing1",
       "lurdolly.material",
       {{0.0, 0.0}, {6.4, 0.4}, {6.6, 0.8}, {6.65, 0.8}, {15.0, 1.2}},
       false},
      {"tuijing2",
       "zepdolly.material",
       {{0.0, 0.0}, {6.4, 0.2}, {6.6, 0.5}, {6.65, 0.5}, {15.0, 0.8}},
       false},
      {"tuijingmouth", "dolly.material", {{0.0, 0.0}, {4.0, 0.25}, {8.0, 0.5}}, true},
  };
  return family;
}

// The key counts from 1 and names the end of the current segment; key times must ascend. With the
// tuijingmouth keys, key 1 and time 2.0, the search moves to key 2 and interpolates between 0.0 at
// 0 s and 0.25 at 4 s, giving {2, 0.125}. At 9.0 it runs past all three keys and gives {3, 0.5}.
// An empty table gives zoom 0.
DollyStep DollyCurveAt(const std::vector<DollyKey>& keys, std::size_t key, double time) {
  const std::size_t part = keys.size();
  if (part == 0) return {1, 0.0};
  key = std::max<std::size_t>(key, 1);
  while (key <= part && time >= keys[key - 1].time) ++key;
  if (key > part) return {part, keys[part - 1].scale};
  // Reached only when the time lies before the first key, where there is no earlier key to
  // interpolate from.
  if (key == 1) return {1, keys[0].scale};
  const DollyKey& from = keys[key - 2];
  const DollyKey& to = keys[key - 1];
  // The search stopped with time below to.time, and time is not below from.time when the caller's
  // key is in step, so the divisor is positive.
  return {key, from.scale + (to.scale - from.scale) * (time - from.time) / (to.time - from.time)};
}

std::string DollyMain::ResourceFolder() const {
  return "docs:filter/" + std::string(package_.name) + "/filter/resource";
}

void DollyMain::Initialize(const value::Value& camera, const value::Value& rootconfig) {
  time_ = 0.0;
  t_ = 1;
  if (package_.mouth)
    effect_.Create(services_.objects.CameraOf(camera), services_.files, ResourceFolder(), "dolly",
                   package_.material, {"UNIFORM_CENTER", "UNIFORM_SCALE", "UNIFORM_AMP"});
  else
    effect_.Create(services_.objects.CameraOf(camera), services_.files, ResourceFolder(), "dolly",
                   package_.material, {"UNIFORM_CENTER", "UNIFORM_SCALE"});
  effect_.SetNumber("UNIFORM_SCALE", 1.0);
  effect_.Set("UNIFORM_CENTER", value::Value(maths::vector2(0.0f, 0.0f)));
  const value::Value sound = Member(FilterBlock(rootconfig), "Sound");
  const std::string script = "dollymain (" + std::string(package_.name) + ")";
  // In the looping packages `Sound` is itself the clip setting; in the mouth package it is a table
  // holding `SoundA` and `SoundB`, hence the separate loading below. A sound that failed to load
  // is null and is skipped wherever it would be played.
  if (!package_.mouth) {
    sound_ = LoadPackageSound(services_.sounds, services_.files, sound, script, "Sound");
    if (sound_) sound_->PlaySound(0);
    return;
  }
  effect_.SetNumber("UNIFORM_AMP", 0.0);
  sound_ = LoadPackageSound(services_.sounds, services_.files, Member(sound, "SoundA"), script, "SoundA");
  if (sound_) sound_->PlaySound(1);
  soundB_ = LoadPackageSound(services_.sounds, services_.files, Member(sound, "SoundB"), script, "SoundB");
  // Requests the action that MouthOpened later looks for; the looping packages have returned by
  // now and request none.
  services_.detection.ActiveActions({detection_defined::triggerType::OpenMouth});
}

void DollyMain::UpdateCenter() {
  // Reset each frame, so without a face, or with fewer than 78 points, the zoom centres on the
  // origin and not on the last known eyes.
  center_ = maths::vector2(0.0f, 0.0f);
  const detection_sources::FaceList& faces = services_.detection.GetFaces();
  if (faces.empty() || !faces.front()) return;
  const auto& points = faces.front()->GetKeypointArray();
  if (points.size() <= kRightEye) return;
  center_ = (points[kLeftEye] + points[kRightEye]) * 0.5f;
}

void DollyMain::Update(double dt) {
  if (!effect_.Made()) return;
  time_ += dt;
  // Has to come before the zoom step, because Send reads center_.
  UpdateCenter();
  if (package_.mouth)
    UpdateMouth();
  else
    UpdateLooping();
}

void DollyMain::UpdateLooping() {
  // The comparison is strict, so a frame at exactly 15.0 still shows the last value. A frame at
  // 15.02 restarts at 0.0 and drops the extra 0.02.
  if (time_ > package_.keys.back().time) {
    time_ = 0.0;
    t_ = 1;
  }
  const DollyStep step = DollyCurveAt(package_.keys, t_, time_);
  t_ = step.key;
  Send(step.zoom, 0.0);
}

bool DollyMain::MouthOpened() const {
  for (const detection_sources::ActionList& person : services_.detection.GetActions())
    for (const auto& action : person)
      if (action && action->GetActionID() == detection_defined::triggerType::OpenMouth) return true;
  return false;
}

void DollyMain::UpdateMouth() {
  // The flag latches: closing the mouth again changes nothing, and `SoundB` starts once, not on
  // every frame the mouth stays open.
  if (!flag_ && MouthOpened()) {
    flag_ = true;
    if (sound_) sound_->StopSound();
    if (soundB_) soundB_->PlaySound(1);
  }
  if (flag_) {
    Send(kDollyTriggerScale, 1.0);
    return;
  }
  const DollyStep step = DollyCurveAt(package_.keys, t_, time_);
  // Past the last key the index returns to 1 but the time does not, so the next frame searches the
  // whole table again and still gets the final 0.5.
  t_ = time_ >= package_.keys.back().time ? 1 : step.key;
  Send(step.zoom, 0.0);
}

void DollyMain::Send(double zoom, double amp) {
  effect_.SetNumber("UNIFORM_SCALE", zoom);
  effect_.Set("UNIFORM_CENTER", value::Value(center_));
  // Only the mouth package created this slot; for the others the amp argument is ignored.
  if (package_.mouth) effect_.SetNumber("UNIFORM_AMP", amp);
}

// Rewinds the curve and restarts the first clip from a stopped state. In the mouth package it also
// clears the latch, so a mouth that is still open triggers again on the next Update.
void DollyMain::OnRecordStart() {
  time_ = 0.0;
  t_ = 1;
  if (!package_.mouth) {
    if (sound_) {
      sound_->StopSound();
      sound_->PlaySound(0);
    }
    return;
  }
  flag_ = false;
  if (soundB_) soundB_->StopSound();
  if (sound_) {
    sound_->StopSound();
    sound_->PlaySound(1);
  }
}

void DollyMain::Exit() {
  effect_.Delete();
  if (sound_) sound_->StopSound();
  if (soundB_) soundB_->StopSound();
  if (package_.mouth) {
    sound_.reset();
    soundB_.reset();
  }
}

}  // namespace glimmora::filter
