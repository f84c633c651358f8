#pragma once
// The property names of the recognition behaviours, in the order they offer them, and the fixed
// set of on/off values behind such a list.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "value/value.h"

namespace glimmora::behaviors::recognition {

// The 14 hand gestures, in the order the editor offers them.
inline constexpr std::array<std::string_view, 14> kGestureNames = {
    "HandOK",          "HandScissor", "HandGood",     "HandPalm",        "HandPistol",
    "HandLove",        "HandHoldup",  "HandCongrats", "HandFingerHeart", "HandTwoIndexFinger",
    "HandFingerIndex", "HandFist",    "Hand666",      "HandBless"};

// TranspostureBehavior's 23: "Face", "Male", the seven face actions, the 14 gestures.
inline constexpr std::array<std::string_view, 23> kPostureNames = {
    "Face",        "Male",         "EyeBlink",        "MouthOpen",          "HeadYaw",
    "HeadPitch",   "BrowJump",     "MouthPout",       "FaceSmile",          "HandOK",
    "HandScissor", "HandGood",     "HandPalm",        "HandPistol",         "HandLove",
    "HandHoldup",  "HandCongrats", "HandFingerHeart", "HandTwoIndexFinger", "HandFingerIndex",
    "HandFist",    "Hand666",      "HandBless"};

// HandEstimates' 20: "face" (lower case), five face actions, the 14 gestures.
inline constexpr std::array<std::string_view, 20> kHandNames = {"face",
                                                                "EyeBlink",
                                                                "MouthOpen",
                                                                "HeadYaw",
                                                                "HeadPitch",
                                                                "BrowJump",
                                                                "HandOK",
                                                                "HandScissor",
                                                                "HandGood",
                                                                "HandPalm",
                                                                "HandPistol",
                                                                "HandLove",
                                                                "HandHoldup",
                                                                "HandCongrats",
                                                                "HandFingerHeart",
                                                                "HandTwoIndexFinger",
                                                                "HandFingerIndex",
                                                                "HandFist",
                                                                "Hand666",
                                                                "HandBless"};

// One value per name of a fixed list: unset until first set, then whatever was set last. Names
// outside the list hold nothing and setting them changes nothing. On and off are kept as flags (an
// update sets every name each frame); any other value written by a caller is kept as it is.
class PropertySet {
 public:
  explicit PropertySet(std::span<const std::string_view> names);

  const value::Values& Names() const { return names_; }
  // The position of a name in the list, or -1.
  int IndexOf(std::string_view name) const;
  int IndexOf(const value::Value& name) const;

  value::Value Get(const value::Value& name) const;
  void Set(const value::Value& name, const value::Value& v);
  // Every name off (false).
  void AllOff();
  // The name on (a name outside the list: nothing).
  void SetOn(std::string_view name);
  void Set(std::string_view name, bool on);
  // Whether the name holds true.
  bool IsOn(std::string_view name) const;

 private:
  enum State : std::uint8_t { kUnset, kOff, kOn, kOther };
  std::span<const std::string_view> texts_;
  value::Values names_;
  std::vector<State> states_;
  value::Values others_;  // the values of names in state kOther
};

}  // namespace glimmora::behaviors::recognition
