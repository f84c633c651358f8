/*
 * Keeps a list of animation entities and drives their clocks, either one by one by index or all
 * together. Calls that take an index go through At, which turns a bad index into null and so into
 * a false result. OnUpdate advances the clocks until ResizeEntity hands the stepping to
 * UpdatePlayer. Entities are shared, so one taken out of the list lives on while a caller or an
 * attachment holds it.
 */
#include "platform/tamrixcore/frame_animation_component.h"

#include "platform/tamrixcore/component_factory.h"

#include "platform/tamrixcore/render_component.h"
#include "value/table.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& FrameAnimationEntity::Type() {
  // Made by name too: a scene bundle stores the entities of a frame sequence.
  static const value::NativeTypePtr record = MakeEngineType(
      "FrameAnimationEntity", &IContent::Type(), [](const value::NativePtr&, bool) -> value::NativePtr {
        return std::make_shared<FrameAnimationEntity>();
      });
  return *record;
}

const value::NativeTypeRecord& FrameAnimationComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("FrameAnimationComponent", &IComponent::Type(), ComponentFactory(CT_FRAME_PLAYER));
  return *record;
}

// Renders are held weakly, so a destroyed or released one gives null while its index stays taken
// and GetBindRenderComponentNum still counts it.
std::shared_ptr<RenderComponent> FrameAnimationEntity::GetBindRenderComponent(std::int64_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= renders_.size()) return nullptr;
  auto render = renders_[static_cast<std::size_t>(index)].lock();
  return render && !render->isReleased() ? render : nullptr;
}

std::shared_ptr<FrameAnimationEntity> FrameAnimationComponent::AddAnimationEntity(std::int64_t frames,
                                                                                  double frameRate) {
  auto entity = std::make_shared<FrameAnimationEntity>();
  entity->Clock().SetFrames(frames, frameRate);
  entities_.push_back(entity);
  return entity;
}

// A value that is not a table leaves the present entities alone, while an empty table clears them.
// Skipped values close up: {A, 5, B} makes A index 0 and B index 1.
void FrameAnimationComponent::SetAniEntityArray(const value::Value& list) {
  const value::Table* table = list.tablePointer();
  if (!table) return;
  std::vector<std::shared_ptr<FrameAnimationEntity>> entities;
  for (std::int64_t i = 1, n = table->length(); i <= n; ++i)
    if (auto entity = table->at(i).asHandleOf<FrameAnimationEntity>()) entities.push_back(entity);
  entities_ = std::move(entities);
}

value::Value FrameAnimationComponent::aniEntityArray() const {
  auto list = value::Table::Make();
  for (const auto& e : entities_) list->push(value::Value(e));
  return value::Value(list);
}

// The pointer is borrowed from entities_ and must not be kept across a change of the list.
FrameAnimationEntity* FrameAnimationComponent::At(std::int64_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= entities_.size()) return nullptr;
  return entities_[static_cast<std::size_t>(index)].get();
}

// Starts the clock with the Loop it already has; isloop is applied by PlayEntities and by Play
// without an index.
bool FrameAnimationComponent::Play(std::int64_t index) {
  auto* e = At(index);
  if (e) e->Clock().Play();
  return e != nullptr;
}

bool FrameAnimationComponent::Stop(std::int64_t index) {
  auto* e = At(index);
  if (e) e->Clock().Stop();
  return e != nullptr;
}

bool FrameAnimationComponent::Reset(std::int64_t index) {
  auto* e = At(index);
  if (e) e->Clock().Reset();
  return e != nullptr;
}

void FrameAnimationComponent::Reset() {
  for (const auto& e : entities_) e->Clock().Reset();
}

void FrameAnimationComponent::PlayEntities() {
  for (const auto& e : entities_) {
    // Loop is set before the clock starts; speed and fps are not applied here, as they are in
    // Play().
    e->Clock().Loop = e->isloop;
    e->Clock().Play();
  }
}

void FrameAnimationComponent::StopEntities() {
  for (const auto& e : entities_) e->Clock().Stop();
}

void FrameAnimationComponent::OnUpdate(double timespan) {
  // Without this return, a player that is also stepped through UpdatePlayer would advance twice in
  // a frame.
  if (ownerStepped_) return;  // stepped by its owner (UpdatePlayer)
  for (const auto& e : entities_) e->Clock().Advance(timespan);
}

void FrameAnimationComponent::Release() {
  // The guard keeps a repeated call from releasing the entities again.
  if (isReleased()) return;
  for (const auto& e : entities_) e->Release();
  IComponent::Release();
}

}  // namespace glimmora::tamrixcore
