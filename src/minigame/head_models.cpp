/*
 * Loads a person's models, particles, sounds and physics and files a handle to each under the text
 * of the node id that asked for it, so later lookups and the frame calls find them again. Models
 * hang under one head node, so SetPosture moves them together; emitters are queued on their own. A
 * physics set is built over the model of the same node id, so LoadModel must come before
 * LoadPhysx.
 */
#include "minigame/head_models.h"

#include "core/logging.h"
#include "minigame/effect_resources.h"
#include "platform/corelib/file_system.h"
#include "render/particles/async_particle_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/physx/physicspaser.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::minigame {

headmodels::headmodels(runtime::Runtime& runtime, std::string rootpath)
    : runtime_(runtime), rootpath_(std::move(rootpath)), head_(std::make_shared<render::TransNode>()) {}

std::string headmodels::KeyOf(const value::Value& nodeId) {
  // Text ids are used as they are and other ids by their text form, so two ids with the same text
  // share one entry.
  if (const std::string* text = nodeId.asString()) return *text;
  return value::ToText(nodeId);
}

value::Value headmodels::Find(const Store& store, const value::Value& nodeId) {
  const auto found = store.find(KeyOf(nodeId));
  return found == store.end() ? value::Value() : found->second;
}

std::optional<std::string> headmodels::FileOf(const std::string& file) const {
  // Trailing slashes are dropped, so a root of /pkg/ becomes /pkg, while a lone / is kept.
  std::string folder = rootpath_;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return corelib::IFileSystem::PackagePath(folder, file);
}

value::Value headmodels::LoadModel(const std::string& file, const value::Value& nodeId) {
  auto model = std::make_shared<render::ModelNode>();
  // A refused path still yields a node, stored and returned without a resource, so the caller gets
  // a handle either way.
  if (std::optional<std::string> path = FileOf(file)) model->CreateResource(*path);
  model->SetShow(false);
  head_->AttachNode(*model);
  runtime_.Get<render::RenderQueue>().After(model);
  value::Value handle(std::make_shared<ModelResource>(model));
  models_[KeyOf(nodeId)] = handle;
  return handle;
}

value::Value headmodels::LoadPhysx(const std::string& file, const value::Value& nodeId) {
  auto model = GetModel(nodeId).asHandleOf<ModelResource>();
  if (!model) {
    core::ERROR("headmodels:LoadPhysx no model under node " + KeyOf(nodeId) + " for " + file);
    return value::Value();
  }
  // The package root followed directly by the file name.
  const std::optional<std::string> path = FileOf(file);
  if (!path) return value::Value();  // leads out of the package (logged)
  value::Value handle(std::make_shared<sticker::physicspaser>(runtime_, *path, model->Node(), head_));
  physics_[KeyOf(nodeId)] = handle;
  return handle;
}

value::Value headmodels::LoadParticles(const std::vector<std::string>& files, const value::Value& nodeId) {
  value::TablePtr list = value::Table::Make();
  std::int64_t slot = 1;
  for (const std::string& file : files) {
    // Asynchronous: the tree's AsyncUpdate schedules the emitter, the frame's service update runs it.
    std::shared_ptr<render::ParticleNode> node = std::make_shared<render::AsyncParticleNode>(runtime_);
    if (std::optional<std::string> path = FileOf(file)) node->CreateResource(*path);
    runtime_.Get<render::RenderQueue>().Queue(render::RenderLayer::Sticker, node);
    // Refused files take a slot as well, so slot i belongs to the i-th file: two files fill slots
    // 1 and 2.
    list->rawset(value::Int(slot++), value::Value(std::make_shared<EmitterResource>(node)));
  }
  particles_[KeyOf(nodeId)] = value::Value(list);
  return value::Value(list);
}

value::Value headmodels::LoadSound(const std::string& file, const value::Value& nodeId) {
  auto sound = std::make_shared<SoundResource>();
  if (std::optional<std::string> path = FileOf(file)) sound->Player().LoadSound(*path);
  value::Value handle(sound);
  sounds_[KeyOf(nodeId)] = handle;
  return handle;
}

void headmodels::SetPosture(const maths::vector3& position, const maths::Quaternion& rotation) {
  head_->SetLocalPosition(position);
  head_->SetLocalRotation(rotation);
}

void headmodels::UpdateIndex(int /*personIndex*/, int faceCount) {
  // The first call only records the count; after that, going from 1 to 2 faces notifies the
  // physics sets and staying at 2 does not.
  if (faceCount_ && *faceCount_ != faceCount) {
    for (const auto& [id, value] : physics_)
      if (auto set = value.asHandleOf<behaviortree::effect::PhysicsSet>()) set->OnHeadIndexChange();
  }
  faceCount_ = faceCount;
}

template <class Each>
void headmodels::EachEmitter(Each each) const {
  for (const auto& [id, value] : particles_) {
    value::TablePtr list = value.asTable();
    if (!list) continue;
    for (const auto& [slot, emitter] : *list)
      if (auto resource = emitter.template asHandleOf<EmitterResource>()) each(*resource);
  }
}

void headmodels::Reset() {
  stage_ = value::Value();
  EachEmitter([](EmitterResource& emitter) { emitter.Reset(); });
}

void headmodels::Clear() {
  for (const auto& [id, value] : models_)
    if (auto model = value.asHandleOf<ModelResource>()) model->Node()->Destroy();
  // Emitters are not attached to the head node, so they are destroyed one by one.
  EachEmitter([](EmitterResource& emitter) { emitter.Node()->Destroy(); });
  head_->Destroy();
  // Emptying the stores keeps a later Reset from touching destroyed emitters and makes GetModel
  // and GetParticles answer nil for the old ids.
  models_.clear();
  particles_.clear();
}

}  // namespace glimmora::minigame
