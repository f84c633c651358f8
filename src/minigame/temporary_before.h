#pragma once
// TemporaryBefore: the render queue's `Before` for the length of a game's Initialize. Game scripts
// written for an older render queue place their particle emitters with it: given a render component
// it logs "******************************* Hack renderqueue before" and files the component's host
// node in the layer Sticker; given anything else it does nothing. The operation fills the queue's
// `Before` slot and appears in the scripts' "tamrixutility.renderqueue" module while the object
// lives; before and after it, neither offers an operation of that name.
#include "runtime/runtime.h"

namespace glimmora::minigame {

class TemporaryBefore {
 public:
  explicit TemporaryBefore(runtime::Runtime& runtime);
  ~TemporaryBefore();
  TemporaryBefore(const TemporaryBefore&) = delete;
  TemporaryBefore& operator=(const TemporaryBefore&) = delete;

 private:
  runtime::Runtime& runtime_;
};

// The line `Before` logs at information level.
inline constexpr const char* kBeforeLogLine = "******************************* Hack renderqueue before";

}  // namespace glimmora::minigame
