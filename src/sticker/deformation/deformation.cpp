/*
 * Turns a configuration's entries into warps and fans the head target's calls out to them. Each
 * accepted warp is kept twice, as a node for numbering and the render queue and as an element that
 * receives the calls. In version 1 both pointers share one object; for "3.0" the element is an
 * adapter that forwards to an agent. Numbering comes after all entries are read.
 */
#include "sticker/deformation/deformation.h"

#include <utility>

#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "sticker/deformation/defordefined.h"
#include "sticker/headtarget/config_keys.h"
#include "sticker/vocabulary/defined.h"

namespace glimmora::sticker {
namespace {

// The warp of an entry, read with the material; null when the entry is refused.
template <class Warp>
std::shared_ptr<Warp> ReadWarp(runtime::Runtime& runtime, const std::shared_ptr<render::CameraNode>& camera,
                               const value::Value& entry, std::string_view material) {
  auto warp = std::make_shared<Warp>(runtime, camera);
  // A refused warp is dropped here, before it reaches a list or the render queue.
  if (!warp->ParseConfig(entry, std::string(material))) return nullptr;
  return warp;
}

template <class Element>
using ReadPair = std::pair<std::shared_ptr<WarpNode>, std::shared_ptr<Element>>;

// The patch move or the radial warp of an entry, as its node and its element; both null when the
// entry is refused.
template <class Element, class Patch, class Radial>
ReadPair<Element> ReadWarpOfKind(bool patch, runtime::Runtime& runtime,
                                 const std::shared_ptr<render::CameraNode>& camera, const value::Value& entry,
                                 std::string_view patchMaterial, std::string_view radialMaterial) {
  if (patch) {
    auto warp = ReadWarp<Patch>(runtime, camera, entry, patchMaterial);
    // The two halves are the same object seen through two base types and share its ownership; a
    // null warp gives two nulls, so callers need to test only one.
    return {warp, warp};
  }
  auto warp = ReadWarp<Radial>(runtime, camera, entry, radialMaterial);
  return {warp, warp};
}

// What a version "3.0" manager passes the head target's calls to: the warp's agent.
class AgentWarp : public WarpElement {
 public:
  explicit AgentWarp(EffectAgentPtr agent) : agent_(std::move(agent)) {}
  void SetShow(bool isshow) override { agent_->SetShow(isshow); }
  void Update(double timespan, const HeadState& head) override { agent_->Update(timespan, head); }
  void SetRootNode(render::VirtualNode& node) override { agent_->SetRootNode(node); }
  void Destroy() override { agent_->Destroy(); }

 private:
  EffectAgentPtr agent_;
};

}  // namespace

bool deformation::ParseConfig(const value::Value& config, ParseParameters&) {
  for (const value::Value& entry : ListEntries(KeyOf(config, "deformations"))) {
    const value::Value kind = KeyOf(entry, "transfer");
    // The type is tested before the value, so a number or a text is skipped instead of being taken
    // for a radial warp.
    if (!kind.isBoolean()) {
      corelib::LogWarning("deformation: an entry whose transfer is no boolean makes no warp");
      continue;
    }
    // The result is not needed: a refused entry appends nothing, so the numbers close up. If the
    // second of three entries is refused, the first and third get 1 and 2.
    AddWarp(entry, kind.asBoolean().value_or(false));
  }
  Number();
  return true;
}

bool deformation::AddWarp(const value::Value& entry, bool patch) {
  auto [node, element] = ReadWarpOfKind<WarpElement, transfer, bezier>(
      patch, runtime_, maincamera_, entry, defined::transfer_material_path, defined::bezier_material_path);
  if (!node) return false;
  Append(std::move(node), std::move(element));
  return true;
}

void deformation::Append(std::shared_ptr<WarpNode> node, std::shared_ptr<WarpElement> element) {
  nodes_.push_back(std::move(node));
  elements_.push_back(std::move(element));
}

// Covers the whole list, not just new nodes, so it belongs after the last append.
void deformation::Number() {
  render::RenderQueue& queue = runtime_.Get<render::RenderQueue>();
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    nodes_[i]->addIndex = static_cast<int>(i + 1);
    queue.AddObjs(nodes_[i]);
    // A node that already has an order is given the same one again; a node without one gets 0.
    nodes_[i]->SetRenderOrder(nodes_[i]->GetRenderOrder().value_or(0));
  }
}

void deformation::SetRootNode(render::VirtualNode& node) {
  for (const auto& element : elements_) element->SetRootNode(node);
}

void deformation::SetShow(bool isshow) {
  for (const auto& element : elements_) element->SetShow(isshow);
}

void deformation::Update(double timespan, const HeadState& head) {
  for (const auto& element : elements_) element->Update(timespan, head);
}

void deformation::ReleaseResource() {
  // Destroy has to run while the lists still hold the warps; clearing them only lets go of this
  // manager's references.
  for (const auto& element : elements_) element->Destroy();
  elements_.clear();
  nodes_.clear();
}

bool deformation3::AddWarp(const value::Value& entry, bool patch) {
  auto [node, element] = ReadWarpOfKind<EffectElement, transfer3New, bezier3New>(
      patch, runtime(), maincamera(), entry, defordefined::transfer_material_path3,
      defordefined::bezier_material_path3);
  // Leaving before the agent is made keeps agents from being built around a null element.
  if (!node) return false;
  const std::string name = TextKey(entry, "name");
  // Agents and names grow together, and only for accepted entries, so one index fits both lists;
  // getAsset relies on this.
  agents_.push_back(std::make_shared<EffectAgent>(element, name));
  names_.push_back(name);
  Append(std::move(node), std::make_shared<AgentWarp>(agents_.back()));
  return true;
}

// The pointer is borrowed, since the manager keeps its share of the agent until ReleaseResource.
// An unknown name gives null.
EffectAgent* deformation3::getAsset(std::string_view name) {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return agents_[i].get();
  return nullptr;
}

void deformation3::ReleaseResource() {
  // The base goes first so that Destroy reaches each warp through its agent; afterwards the agents
  // and names are emptied together and getAsset finds nothing.
  deformation::ReleaseResource();
  agents_.clear();
  names_.clear();
}

}  // namespace glimmora::sticker
