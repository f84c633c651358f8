#pragma once
// makeup_refobj: a shared mask object of the makeup layers (an eye-mask node or the mask camera) with
// the number of layers using it. Fields `scene` (the scene owning the node), `refobj` (the node) and
// `refcnt` (from 0).
//
//   GetReference      adds one user
//   ReleaseReference  takes one away; when none is left (0 or less) the node is deleted from its
//                     scene, the count goes back to 0 and the answer is true, else false
//   GetRefObj         the node
// A holder without a node counts nothing and answers nothing.
#include <cstdint>
#include <memory>
#include <optional>

#include "core/object_model.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "value/class_table_fwd.h"

namespace glimmora::beauty {

class MakeupRefObj : public value::Object {
 public:
  // Registered as "makeup_refobj" (base Object), with the three operations; one per runtime.
  static const value::ClassPtr& Class(const value::ClassTable& classes);
  static std::shared_ptr<MakeupRefObj> Make(const value::ClassTable& classes,
                                            const tamrixcore::ScenePtr& scene,
                                            const tamrixcore::NodePtr& node);

  std::optional<std::int64_t> GetReference();
  std::optional<bool> ReleaseReference();
  tamrixcore::NodePtr GetRefObj() const;
  tamrixcore::ScenePtr scene() const;
  std::int64_t refcnt() const;
};

// Describes the script class of MakeupRefObj in the runtime's class table (when its library installs).
void DescribeMakeupRefObjClass(value::ClassTable& classes);

using MakeupRefObjPtr = std::shared_ptr<MakeupRefObj>;

}  // namespace glimmora::beauty
