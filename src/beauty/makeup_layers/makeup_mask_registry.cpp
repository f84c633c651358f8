/*
 * Finds, stores and removes the shared mask holders in tables on the scene manager, so separate
 * registry objects over one manager see the same entries. Each operation picks a table by kind and
 * an entry by scene key, and does nothing when either is absent. User counts are left to the
 * holders.
 */
#include "beauty/makeup_layers/makeup_mask_registry.h"

#include "render/defaults/defined.h"

namespace glimmora::beauty {

value::TablePtr* MakeupMaskRegistry::Table(std::int64_t kind) const {
  switch (kind) {
    case NODE_RIGHT_IRIS:
      return &manager_.makeupMaskIrisRArrays;
    case NODE_LEFT_IRIS:
      return &manager_.makeupMaskIrisLArrays;
    case NODE_CAMERA:
      return &manager_.makeupMaskCamArrays;
    default:
      return nullptr;
  }
}

// Must list the same kinds as Table: callers test Table's answer and then dereference this one
// untested.
value::Value* MakeupMaskRegistry::Published(std::int64_t kind) const {
  switch (kind) {
    case NODE_RIGHT_IRIS:
      return &manager_.makeup_mark_irisR;
    case NODE_LEFT_IRIS:
      return &manager_.makeup_mark_irisL;
    case NODE_CAMERA:
      return &manager_.makeup_maskcam;
    default:
      return nullptr;
  }
}

// In the editor build even a null scene has key 0; elsewhere it gives nil, which the callers take
// as no entry.
value::Value MakeupMaskRegistry::SceneKey(const tamrixcore::ScenePtr& scene) const {
  if (manager_.isEditor()) return value::Int(0);
  return scene ? value::Value(scene->GetStaticID()) : value::Value();
}

bool MakeupMaskRegistry::Publishes(const tamrixcore::ScenePtr& scene) const {
  return manager_.isEditor() || (scene && scene->GetName() == render::DefaultSceneName());
}

bool MakeupMaskRegistry::CheckMakeupMask(const tamrixcore::ScenePtr& scene, std::int64_t kind) const {
  return GetMakeupMask(scene, kind) != nullptr;
}

MakeupRefObjPtr MakeupMaskRegistry::CreateMakeupMask(const tamrixcore::ScenePtr& scene,
                                                     const tamrixcore::NodePtr& node, std::int64_t kind) {
  value::TablePtr* table = Table(kind);
  const value::Value key = SceneKey(scene);
  if (!table || key.isNil()) return nullptr;
  // The table is made on the first registration of its kind, so the other methods also check for a
  // null table.
  if (!*table) *table = value::Table::Make();
  MakeupRefObjPtr holder = MakeupRefObj::Make(classes_, scene, node);
  (*table)->rawset(key, value::Value(holder));
  if (Publishes(scene)) *Published(kind) = value::Value(holder);
  return holder;
}

MakeupRefObjPtr MakeupMaskRegistry::GetMakeupMask(const tamrixcore::ScenePtr& scene,
                                                  std::int64_t kind) const {
  value::TablePtr* table = Table(kind);
  const value::Value key = SceneKey(scene);
  if (!table || !*table || key.isNil()) return nullptr;
  return std::dynamic_pointer_cast<MakeupRefObj>((*table)->rawget(key).asTable());
}

// Drops the entry and its published copy but leaves the node alone; ReleaseReference has deleted
// it by then.
void MakeupMaskRegistry::DestroyMakeupMask(const tamrixcore::ScenePtr& scene, std::int64_t kind) {
  value::TablePtr* table = Table(kind);
  const value::Value key = SceneKey(scene);
  if (!table || !*table || key.isNil()) return;
  (*table)->rawset(key, value::Value());
  if (Publishes(scene)) *Published(kind) = value::Value();
}

}  // namespace glimmora::beauty
