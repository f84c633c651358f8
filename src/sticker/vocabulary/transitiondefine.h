#pragma once
// transitiondefine: the vocabulary of version "3.0" transitions: head and hand action names with
// their ids and codes, the "H" trigger texts with their codes, and the event word of each element
// state.
//
// The twenty head and hand actions have the code 2^id (triggerType names it). Their trigger text
// "H.<action>.appear" maps to that code and "H.<action>.disappear" to the code + 1. "background",
// "front" and "face" have ids but no codes: detection never reports them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace glimmora::sticker::transitiondefine {

struct Action {
  std::string_view name;         // actionBaseNameIdTable key
  std::int64_t id;               // actionBaseIdNameTable key
  std::string_view triggerType;  // the triggerType name of its code; empty for the three without one
};

// actionBaseNameIdTable and actionBaseIdNameTable, in id order.
inline constexpr std::array<Action, 23> actionBase = {{{"eye_blink", 1, "Blink"},
                                                       {"mouth_ah", 2, "OpenMouth"},
                                                       {"head_yaw", 3, "ShakeHead"},
                                                       {"head_pitch", 4, "NodeHead"},
                                                       {"brow_jump", 5, "BrowJump"},
                                                       {"face_lips_upward", 6, "FaceLipsUpward"},
                                                       {"face_lips_pouted", 7, "FaceLipsPouted"},
                                                       {"hand_ok", 9, "OK"},
                                                       {"hand_scissor", 10, "Scissor"},
                                                       {"hand_good", 11, "ThumbUp"},
                                                       {"hand_palm", 12, "Palm"},
                                                       {"hand_pistol", 13, "Pistol"},
                                                       {"hand_love", 14, "Love"},
                                                       {"hand_holdon", 15, "Holdup"},
                                                       {"hand_congratulate", 17, "Congratulate"},
                                                       {"hand_finger_heart", 18, "FingerHeart"},
                                                       {"hand_finger_index", 20, "IndexFinger"},
                                                       {"hand_fist", 21, "Fist"},
                                                       {"hand_666", 22, "Six"},
                                                       {"hand_bless", 23, "Bless"},
                                                       {"background", 100, ""},
                                                       {"front", 101, ""},
                                                       {"face", 102, ""}}};

// triggerType NULL.
inline constexpr std::int64_t NULL_TRIGGER = 0;

// actionBaseNameIdTable: the id of an action name.
std::optional<std::int64_t> ActionId(std::string_view name);
// actionBaseIdNameTable: the action name of an id (empty for an unknown id).
std::string_view ActionName(std::int64_t id);
// triggerType: the code of a triggerType name ("NULL" is 0).
std::optional<std::int64_t> TriggerTypeCode(std::string_view name);

// triggerTypeList: the code of an "H" trigger text ("H.mouth_ah.appear" 4, "H.mouth_ah.disappear" 5).
std::optional<std::int64_t> TriggerTypeList(std::string_view text);
// triggerList: the trigger text of a code, or empty when the code is none of triggerTypeList's.
std::string TriggerList(std::int64_t code);

// TargetStateList: the event word of an element state name ("playing" "play", ...), or empty for a
// name that is no state.
std::string_view TargetStateList(std::string_view state);

}  // namespace glimmora::sticker::transitiondefine
