/*
 * Builds the stickers of a config's `parts` through one shared template and then passes the
 * container's calls on to them. MakeStickers selects the parts and supplies the make and parse
 * steps, while the lambda given by each ParseConfig decides what a failure does to the remaining
 * parts. The results move into parallel vectors, where one index stands for the same part, and the
 * stickers are then registered with the render queue. In the version "3.0" manager, showing,
 * updating and destroying go through the agents, while the root node still goes straight to the
 * stickers.
 */
#include "sticker/sticker2d/facesticker2d.h"

#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/headtarget/config_keys.h"
#include "sticker/sticker2d/parse_order.h"

namespace glimmora::sticker {
namespace {

using sticker2d::SelectedPart;

// The stickers are held by shared pointer because the manager's list, the render queue and, for
// version "3.0", an agent are all given the same one.
template <class Sticker>
using Made = std::vector<sticker2d::MadeSticker<std::shared_ptr<Sticker>>>;

// The stickers of the parts the version selects, made and parsed in the order `order` keeps
// (parse_order.h); whether every parsed part parsed.
template <class Sticker, class Order>
bool MakeStickers(runtime::Runtime& runtime, const value::Value& config, const ParseParameters& para,
                  bool version3, const std::shared_ptr<render::CameraNode>& camera, Order order,
                  Made<Sticker>& made) {
  const std::vector<SelectedPart> parts =
      sticker2d::SelectParts(KeyOf(config, "parts"), version3, para.groupID);
  const value::Value compress = KeyOf(config, "compress_root");
  // Capturing by reference is enough here, because the order functions use both lambdas only
  // during this call and keep neither.
  auto make = [&runtime, &camera](const SelectedPart&) { return std::make_shared<Sticker>(runtime, camera); };
  auto parse = [&](const std::shared_ptr<Sticker>& sticker, const SelectedPart& part) {
    return sticker->ParseConfig(
        part.record, StickerParameters{para.folder, part.name, para.version.value_or(1)}, compress);
  };
  return order(parts, make, parse, made);
}

}  // namespace

bool facesticker2d::ParseConfig(const value::Value& config, ParseParameters& para) {
  if (!config.isTable()) return false;
  Made<sticker2drect> made;
  const bool parsed = MakeStickers<sticker2drect>(
      runtime_, config, para, false, maincamera,
      [](const auto& parts, auto make, auto parse, auto& out) {
        return sticker2d::MakeVersion1Stickers<std::shared_ptr<sticker2drect>>(parts, make, parse, out);
      },
      made);
  // The results are taken over even when `parsed` is false. With parts A, B and C and a failure in
  // B, all three are listed and queued, but C's ParseConfig was never called.
  for (auto& entry : made) {
    facesticker2ds.push_back(std::move(entry.sticker));
    facesticker2dnames.push_back(std::move(entry.name));
  }
  AddToRenderQueue();
  return parsed;
}

void facesticker2d::AddToRenderQueue() {
  for (std::size_t i = 0; i < facesticker2ds.size(); ++i) {
    // Set before the sticker is handed to the queue, so it arrives with its place known: three
    // stickers get 1, 2 and 3.
    facesticker2ds[i]->addIndex = static_cast<std::int64_t>(i) + 1;
    runtime_.Get<render::RenderQueue>().AddObjs(facesticker2ds[i]);
  }
}

void facesticker2d::SetRootNode(render::VirtualNode& node) {
  for (const auto& sticker : facesticker2ds) sticker->SetRootNode(node);
}

void facesticker2d::SetShow(bool isshow) {
  for (const auto& sticker : facesticker2ds) sticker->SetShow(isshow);
}

void facesticker2d::Update(double timespan, const HeadState& head) {
  for (const auto& sticker : facesticker2ds) sticker->Update(timespan, head);
}

void facesticker2d::ReleaseResource() {
  // Destroyed stickers stay in the lists, so GetSticker still finds them by name.
  for (const auto& sticker : facesticker2ds) sticker->Destroy();
}

sticker2drect* facesticker2d::GetSticker(std::string_view name) const {
  // The first match wins if two entries share a name. The index is valid in both vectors because
  // they are filled together.
  for (std::size_t i = 0; i < facesticker2dnames.size(); ++i)
    if (facesticker2dnames[i] == name) return facesticker2ds[i].get();
  return nullptr;
}

bool facesticker2d3::ParseConfig(const value::Value& config, ParseParameters& para) {
  if (!config.isTable()) return false;
  Made<sticker2drect3New> made;
  const bool parsed = MakeStickers<sticker2drect3New>(
      runtime_, config, para, true, maincamera,
      [](const auto& parts, auto make, auto parse, auto& out) {
        return sticker2d::MakeVersion3Stickers<std::shared_ptr<sticker2drect3New>>(parts, make, parse, out);
      },
      made);
  // With parts A, B and C and a failure in B, `made` holds A alone: A still gets its agent and its
  // place in the queue, and the parse answers false.
  for (auto& entry : made) {
    // The agent has to be built before the two moves below, which take the sticker and the name
    // out of `entry`.
    agents.push_back(std::make_shared<EffectAgent>(entry.sticker, entry.name));
    facesticker2ds.push_back(std::move(entry.sticker));
    facesticker2dnames.push_back(std::move(entry.name));
  }
  AddToRenderQueue();
  return parsed;
}

void facesticker2d3::AddToRenderQueue() {
  render::RenderQueue& queue = runtime_.Get<render::RenderQueue>();
  // Unlike the version-1 manager, this one leaves `addIndex` untouched.
  for (const auto& sticker : facesticker2ds) queue.AddObjs(sticker);
}

void facesticker2d3::SetShow(bool isshow) {
  for (const auto& agent : agents) agent->SetShow(isshow);
}

void facesticker2d3::Update(double timespan, const HeadState& head) {
  for (const auto& agent : agents) agent->Update(timespan, head);
}

void facesticker2d3::ReleaseResource() {
  for (const auto& agent : agents) agent->Destroy();
}

EffectAgent* facesticker2d3::getAsset(std::string_view name) {
  // Each agent is asked in turn instead of comparing facesticker2dnames, so the agent itself
  // decides which names it answers for; the first one to answer ends the search.
  for (const auto& agent : agents)
    if (EffectAgent* found = agent->getAsset(name)) return found;
  return nullptr;
}

}  // namespace glimmora::sticker
