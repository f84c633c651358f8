/*
 * Turns the entries of the model list into elements, agents and names held in parallel lists, plus
 * shared occluder heads, and forwards show and frame calls to the agents. ParseConfig fills the
 * lists that SetRootNode walks, so it has to run first. Heads are attached straight to the root
 * node, and neither SetShow nor Update reaches them.
 */
#include "sticker/model3d/threesticker3.h"

#include <algorithm>

#include "platform/corelib/file_system.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/model3d/defined.h"
#include "sticker/model3d/modelnode3_new.h"
#include "sticker/vocabulary/defined.h"

namespace glimmora::sticker::model3d {
namespace {

// The group occluder head's order box lies this much further down the z axis than its models'.
constexpr double kGroupHeadShift = -0.2;

}  // namespace

bool threesticker3::ParseConfig(const value::Value& input, ParseParameters& parameters) {
  const std::optional<std::vector<value::TablePtr>> entries = ModelEntries(input);
  if (!entries) return true;
  metascene scene(runtime_.Get<corelib::IFileSystem>());
  bool result = scene.ParseConfig3(parameters.metascene, parameters, EntryNames(*entries));
  for (const value::TablePtr& entry : *entries) {
    const std::string name = EntryName(entry);
    auto element = std::make_shared<modelnode3New>(runtime_);
    GiveMaps(*element, scene, name);
    Confine(*element, parameters);
    // Once result is false it stays false, so no later entry is loaded. Each entry still gets its
    // element, agent and name, which keeps the lists aligned even when the folder was refused.
    if (result) {
      const std::optional<std::string> folder = ModelFolder(entry, parameters);
      result = folder && element->CreateResource(*folder, std::string(defiend::model3_default_material_path));
    }
    // The qualified name calls ModelNode's own SetShow and bypasses any override in the element's
    // class.
    element->ModelNode::SetShow(false);
    element->SetLoop(true);
    if (const std::optional<double> z = entry->rawget("zPosition").asNumber()) {
      element->SetRenderOrder(*z);
      runtime_.Get<render::RenderQueue>().AddObjs(element);
      EnsureGroupHead(*z);
    } else {
      runtime_.Get<render::RenderQueue>().After(element);
    }
    agents.push_back(std::make_shared<EffectAgent>(element, name));
    assetsnames.push_back(name);
    assets.push_back(std::move(element));
  }
  return result;
}

void threesticker3::EnsureGroupHead(double z) {
  // The depths are compared exactly: two entries at 5 share one head, while 5 and 5.001 get one
  // each.
  if (std::any_of(heads.begin(), heads.end(), [&](const auto& head) { return head->zPos == z; })) return;
  auto head = std::make_shared<modelnodehead>();
  head->CreateResource(std::string(defined::headtarget_human_head_mesh),
                       std::string(defined::headtarget_human_head_material));
  head->SetRenderOrder(z, kGroupHeadShift);
  runtime_.Get<render::RenderQueue>().AddObjs(head);
  heads.push_back(std::move(head));
}

void threesticker3::SetRootNode(render::VirtualNode& node) {
  for (const auto& agent : agents) agent->SetRootNode(node);
  for (const auto& head : heads) node.AttachNode(*head);
}

void threesticker3::SetShow(bool isshow) {
  for (const auto& agent : agents) agent->SetShow(isshow);
}

void threesticker3::Update(double timespan, const HeadState& head) {
  for (const auto& agent : agents) agent->Update(timespan, head);
}

EffectAgent* threesticker3::getAsset(std::string_view name) {
  // Both lists grow together in ParseConfig, so one index serves both. The pointer returned is
  // borrowed from agents and must not be kept past ReleaseResource.
  for (std::size_t i = 0; i < agents.size(); ++i)
    if (assetsnames[i] == name) return agents[i].get();
  return nullptr;
}

void threesticker3::ReleaseResource() {
  threesticker::ReleaseResource();
  // The heads are not in assets, so they are destroyed here, before the list that reaches them is
  // cleared.
  for (const auto& head : heads) head->Destroy();
  agents.clear();
  assetsnames.clear();
  heads.clear();
}

}  // namespace glimmora::sticker::model3d
