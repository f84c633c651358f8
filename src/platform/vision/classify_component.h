#pragma once
// ClassifyComponent: the expression and hand-gesture classifier. Its result lists, per person (from
// 1), the actions seen in the frame. An action carries its action type (a classifier constant, the
// detection trigger code), its box and index-finger point in pixels and whether a finger is up.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vision/vision_component.h"

namespace glimmora::vision {

// A classification type: its code (one bit, the detection trigger code of the same action) and the
// name an editor shows for it.
struct ClassifyCode {
  std::int64_t code = 0;
  std::string_view name;
};

struct ClassifyAction {
  std::int64_t ActionID = 0;
  // Box x, box y, box width, box height, index-finger x, index-finger y (pixels).
  std::array<double, 6> Rect{};
  bool HandFingerUp = false;
};

// One action as the recognition behaviours read it (GetResultById): its name in the behaviours'
// vocabulary ("MouthOpen", "HandOK", ...; ClassifyActionName) and its box, x, y, width and height in
// pixels of the detection frame, origin at the top left.
struct ClassifyResult {
  std::string_view ActionName;  // static text
  std::array<double, 4> Rect{};
};

// The name of an action type (a detection trigger code) in the recognition behaviours' vocabulary:
// 2 "EyeBlink", 4 "MouthOpen", 8 "HeadYaw", 16 "HeadPitch", 32 "BrowJump", 512 "HandOK", 1024
// "HandScissor", 2048 "HandGood", 4096 "HandPalm", 8192 "HandPistol", 16384 "HandLove", 32768
// "HandHoldup", 131072 "HandCongrats", 262144 "HandFingerHeart", 1048576 "HandFingerIndex", 2097152
// "HandFist", 4194304 "Hand666", 8388608 "HandBless"; empty for a code without a name.
std::string_view ClassifyActionName(std::int64_t code);

class ClassifyComponent : public IVisionComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  using Person = std::vector<ClassifyAction>;

  explicit ClassifyComponent(const std::shared_ptr<tamrixcore::Node>& host)
      : IVisionComponent(CT_CV_CLASSIFY, host) {}

  // The index-finger gesture.
  static constexpr std::int64_t IndexFinger = 1048576;

  // The expressions and the hand gestures the classifier tells apart, in the order an editor offers
  // them.
  static std::span<const ClassifyCode> GetFaceTypes();
  static std::span<const ClassifyCode> GetHandTypes();

  bool FaceExpression = false;  // expressions are detected
  bool HandClassify = false;    // hand gestures are detected

  const std::vector<Person>& GetResult() const;
  void SetResult(std::vector<Person> persons) { persons_ = std::move(persons); }
  // The actions of person `person` (from 1) under their names, in result order; nothing when the
  // frame holds no entry for that person. Actions without a name are left out.
  std::optional<std::vector<ClassifyResult>> GetResultById(std::int64_t person) const;
  // The same into `out` (cleared first), for callers that keep a list from frame to frame; false
  // (and `out` empty) when there is no entry for the person.
  bool GetResultById(std::int64_t person, std::vector<ClassifyResult>& out) const;

 private:
  std::vector<Person> persons_;
};

}  // namespace glimmora::vision
