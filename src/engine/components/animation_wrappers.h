#pragma once
// Wrappers of the two animation components: their play states become event records on the event
// bus, and the frame-sequence component shows and hides the renders bound to its entities with their
// play state.
//
// Key-frame component (AnimationComponent), every update while somebody listens: a record of Play,
// End and Stop of AnimationEvent ({isEdge, aniName}) for each listened state that holds, then the
// frame trigger of the current frame (Trigger followed by the frame id; {isEdge}).
// Frame-sequence component (FrameAnimationComponent), every update while active in the hierarchy:
// per entity, a record of Play, End and Stop of FrameAnimationEvent ({isEdge}) for each listened state
// that holds, and the bound renders follow the entity's state when it shows and hides them.
//
// Edges: a state record is an edge in the first listened update of that state. The flags are kept
// per (state type, animation name) for the key-frame component and per (entity, state type) for the
// frame-sequence component, so a state that ends clears only its own flags: listening to several
// states at once, or several entities playing together, does not make every record an edge.
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::engine::components {

// Installed in the runtime's class table; the hooks push on that runtime's event bus and keep their
// flags in that runtime.
void InstallAnimationWrapper(runtime::Runtime& runtime);
void InstallFrameAnimationWrapper(runtime::Runtime& runtime);

void AnimationUpdate(runtime::Runtime& runtime, AnimationComponent& component);
void FrameAnimationUpdate(runtime::Runtime& runtime, FrameAnimationComponent& component);

}  // namespace glimmora::engine::components
