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

}  // namespace

std::span<const ClassifyCode> ClassifyComponent::GetFaceTypes() {
  return kFaceTypes;
}

std::span<const ClassifyCode> ClassifyComponent::GetHandTypes() {
  return kHandTypes;
}

}  // namespace glimmora::vision
