// The classifier's type tables. The codes are the detection trigger codes of the same expressions and
// gestures, so a result's action type is its classification type.
#include <array>

#include "platform/vision/classify_component.h"

namespace glimmora::vision {
namespace {

constexpr std::array<ClassifyCode, 5> kFaceTypes = {{
    {2, "Blink"},
    {4, "OpenMouth"},
    {8, "ShakeHead"},
    {16, "NodeHead"},
    {32, "BrowJump"},
}};

constexpr std::array<ClassifyCode, 10> kHandTypes = {{
    {512, "OK"},
    {1024, "Scissor"},
    {2048, "ThumbUp"},
    {4096, "Palm"},
    {8192, "Pistol"},
    {16384, "Love"},
    {32768, "Holdup"},
    {131072, "Congratulate"},
    {262144, "FingerHeart"},
    {ClassifyComponent::IndexFinger, "IndexFinger"},
}};

// The behaviours' vocabulary. The recordings carry no code for "MouthPout", "FaceSmile" and
// "HandTwoIndexFinger", so those names come from no action.
constexpr std::array<ClassifyCode, 18> kActionNames = {{
    {2, "EyeBlink"},
    {4, "MouthOpen"},
    {8, "HeadYaw"},
    {16, "HeadPitch"},
    {32, "BrowJump"},
    {512, "HandOK"},
    {1024, "HandScissor"},
    {2048, "HandGood"},
    {4096, "HandPalm"},
    {8192, "HandPistol"},
    {16384, "HandLove"},
    {32768, "HandHoldup"},
    {131072, "HandCongrats"},
    {262144, "HandFingerHeart"},
    {ClassifyComponent::IndexFinger, "HandFingerIndex"},
    {2097152, "HandFist"},
    {4194304, "Hand666"},
    {8388608, "HandBless"},
}};

}  // namespace

std::string_view ClassifyActionName(std::int64_t code) {
  for (const ClassifyCode& entry : kActionNames)
    if (entry.code == code) return entry.name;
  return {};
}

std::optional<std::vector<ClassifyResult>> ClassifyComponent::GetResultById(std::int64_t person) const {
  std::vector<ClassifyResult> results;
  if (!GetResultById(person, results)) return std::nullopt;
  return results;
}

bool ClassifyComponent::GetResultById(std::int64_t person, std::vector<ClassifyResult>& out) const {
  out.clear();
  const std::vector<Person>& persons = GetResult();
  if (person < 1 || person > static_cast<std::int64_t>(persons.size())) return false;
  for (const ClassifyAction& action : persons[static_cast<std::size_t>(person - 1)]) {
    const std::string_view name = ClassifyActionName(action.ActionID);
    if (name.empty()) continue;
    out.push_back({name, {action.Rect[0], action.Rect[1], action.Rect[2], action.Rect[3]}});
  }
  return true;
}

std::span<const ClassifyCode> ClassifyComponent::GetFaceTypes() {
  return kFaceTypes;
}

std::span<const ClassifyCode> ClassifyComponent::GetHandTypes() {
  return kHandTypes;
}

}  // namespace glimmora::vision
