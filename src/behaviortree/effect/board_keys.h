#pragma once
// The keys through which the effect nodes pass values to each other, all in the base scope of the
// owner's board. The scope keys hold a value only while the decorator that sets them calls its
// child; "activetarget" and "timemultiper" stay from tick to tick.
#include <string_view>

namespace glimmora::behaviortree::effect::keys {

inline constexpr std::string_view kTargetScope = "targetscope";
inline constexpr std::string_view kFaceScope = "facescope";
inline constexpr std::string_view kActionScope = "actionscope";
inline constexpr std::string_view kActiveTarget = "activetarget";
inline constexpr std::string_view kModelScope = "modelscope";
inline constexpr std::string_view kPhysicsScope = "physicsscope";
inline constexpr std::string_view kParticleScope = "particlescope";
inline constexpr std::string_view kSoundScope = "soundscope";
inline constexpr std::string_view kTimespan = "timespan";
inline constexpr std::string_view kTimeMultiplier = "timemultiper";
inline constexpr std::string_view kMainCamera = "maincamera";

}  // namespace glimmora::behaviortree::effect::keys
