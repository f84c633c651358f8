#pragma once
// What the editor scenes and their manager ask of the objects a bundle reader answers: a native node,
// or a script wrapper (an actor node) holding one.
#include <memory>
#include <string>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "value/value.h"

namespace glimmora::scenefx {

// The object's native node (the wrapper's, or the object itself); null when it has none.
tamrixcore::NodePtr NativeNodeOf(const value::Value& object);
// Whether the object is a script wrapper rather than a native node.
bool IsScriptWrapper(const value::Value& object);
// The object's key: the text form of its native node's object id ("" without a node).
std::string ObjectKey(const tamrixcore::NodePtr& node);
// Absent, or released on the native side.
bool IsGone(const std::shared_ptr<value::NativeObject>& object);
// The scene of the default scene name as it stands now.
tamrixcore::ScenePtr DefaultScene();
// A unique 2D target of the framework's viewport and resolution with a colour attachment 0 and, when
// asked, a 24/8 depth-stencil attachment, created.
tamrixcore::RenderTargetPtr MakeViewTarget(const tamrixcore::Framework& framework, bool depthStencil);

}  // namespace glimmora::scenefx
