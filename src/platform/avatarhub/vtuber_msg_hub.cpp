#include "platform/avatarhub/vtuber_msg_hub.h"

#include <utility>

namespace glimmora::avatarhub {
namespace {

constexpr std::array<std::string_view, vtuber_msg_hub::kNameCount> kNames = {
    "browDown_L",     "browDown_R",      "browInnerUp",     "browOuterUp_L",    "browOuterUp_R",
    "cheekPuff",      "cheekSquint_L",   "cheekSquint_R",   "eyeBlink_L",       "eyeBlink_R",
    "eyeLookDown_L",  "eyeLookDown_R",   "eyeLookIn_L",     "eyeLookIn_R",      "eyeLookOut_L",
    "eyeLookOut_R",   "eyeLookUp_L",     "eyeLookUp_R",     "eyeSquint_L",      "eyeSquint_R",
    "eyeWide_L",      "eyeWide_R",       "jawForward",      "jawLeft",          "jawOpen",
    "jawRight",       "mouthClose",      "mouthDimple_L",   "mouthDimple_R",    "mouthFrown_L",
    "mouthFrown_R",   "mouthFunnel",     "mouthLeft",       "mouthLowerDown_L", "mouthLowerDown_R",
    "mouthPress_L",   "mouthPress_R",    "mouthPucker",     "mouthRight",       "mouthRollLower",
    "mouthRollUpper", "mouthShrugLower", "mouthShrugUpper", "mouthSmile_L",     "mouthSmile_R",
    "mouthStretch_L", "mouthStretch_R",  "mouthUpperUp_L",  "mouthUpperUp_R",   "noseSneer_L",
    "noseSneer_R",    "tongueOut"};

}  // namespace

vtuber_msg_hub::vtuber_msg_hub() {
  for (std::size_t i = 0; i < kNames.size(); ++i) positions_.emplace(kNames[i], i);
}

const vtuber_msg_hub::Record* vtuber_msg_hub::Get(std::int64_t slot) const {
  const auto it = slots_.find(slot);
  return it == slots_.end() ? nullptr : &it->second;
}

vtuber_msg_hub::Record& vtuber_msg_hub::Slot(std::int64_t slot) {
  return slots_[slot];
}

void vtuber_msg_hub::PutBlendShapeWeights(std::int64_t slot, std::vector<double> weights) {
  if (loopback && slot == SendingId) Slot(ReceivingId).bsWeightList = weights;
  Slot(slot).bsWeightList = std::move(weights);
}

void vtuber_msg_hub::PutEyeRotation(std::int64_t slot, std::optional<maths::Quaternion> left,
                                    std::optional<maths::Quaternion> right) {
  for (std::int64_t target : {slot, loopback && slot == SendingId ? ReceivingId : slot}) {
    Record& record = Slot(target);
    record.rotLEye = left;
    record.rotREye = right;
  }
}

const std::array<std::string_view, vtuber_msg_hub::kNameCount>& vtuber_msg_hub::BSMap() const {
  return kNames;
}

std::optional<std::size_t> vtuber_msg_hub::BSRevMap(std::string_view name) const {
  const auto it = positions_.find(name);
  if (it == positions_.end()) return std::nullopt;
  return it->second;
}

}  // namespace glimmora::avatarhub
