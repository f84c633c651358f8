#pragma once
// The framework's callbacks a page takes for its agent: each kind with the page operation it calls.
// A page adds its list when it starts and removes the same list when it ends, so that nothing it
// took outlives it.
#include <span>

#include "platform/tamrixcore/framework.h"
#include "value/value.h"

namespace glimmora::pages::shell {

// The names under which pages bind the operations the framework calls back.
inline constexpr const char* kUpdate = "Update";
inline constexpr const char* kSyncUpdate = "SyncUpdate";
inline constexpr const char* kOnTouch = "OnTouch";
inline constexpr const char* kOnKeyboard = "OnKeyboard";

struct FrameCallback {
  tamrixcore::Framework::CallbackKind kind;
  const char* operation;
};

// Each in the list's order (a pair already registered stays as it was).
void AddFrameCallbacks(tamrixcore::Framework& framework, const value::Value& agent,
                       std::span<const FrameCallback> callbacks);
void RemoveFrameCallbacks(tamrixcore::Framework& framework, const value::Value& agent,
                          std::span<const FrameCallback> callbacks);

}  // namespace glimmora::pages::shell
