/*
 * Creates the overlays of a face morph config around one shared mesh, then passes attaching,
 * showing, updating and releasing on to them. ParseConfig fills the lists that the other methods
 * walk: position i in overlays and facechangenames is the same entry, and facechanges is either
 * empty or just as long. That is why the loops test i against facechanges.size(): where an agent
 * exists it is driven in place of its overlay. The lists have to grow and be cleared together.
 */
#include "sticker/facechange/facechange.h"

#include <algorithm>

#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/facecover/facecover3_new.h"
#include "sticker/facemesh/facecovernew.h"
#include "sticker/facemesh/facecoverpri.h"
#include "sticker/headtarget/config_keys.h"
#include "value/table.h"

namespace glimmora::sticker {

// The camera is copied, not moved, because the same call also hands it to the mesh and the order
// in which arguments are evaluated is not fixed. The qualified class name is needed since the
// member facecoverpri hides it in this scope.
facechange::facechange(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : facechange(runtime, camera, std::make_shared<sticker::facecoverpri>(camera)) {}

facechange::facechange(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera,
                       std::shared_ptr<FaceMesh> mesh)
    : maincamera(std::move(camera)), facecoverpri(std::move(mesh)), runtime_(runtime) {}

// Virtual, so it has to be called on a finished object, as ParseConfig does; from a base
// constructor the override of facechange3 would not be reached.
std::shared_ptr<facecover> facechange::MakeOverlay() const {
  return std::make_shared<facecover>(runtime_, maincamera);
}

bool facechange::ParseConfig(const value::Value& config, ParseParameters& para) {
  // Only a config that is not a table fails here. A table without faceMorph succeeds with nothing
  // added.
  if (!config.tablePointer()) return false;
  bool result = true;
  const value::Value faceMorph = KeyOf(config, "faceMorph");
  if (faceMorph.tablePointer()) {
    facecoverpri->ParseConfig(config, para);
    const value::Value compress_root = KeyOf(config, "compress_root");
    const std::vector<value::Value> entries = ListEntries(KeyOf(faceMorph, "makeups"));
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // A missing `enable`, or one that is not a boolean, skips the entry just as false does.
      if (KeyOf(entries[i], "enable").asBoolean() != true) continue;
      std::shared_ptr<facecover> overlay = MakeOverlay();
      para.facecoverpri = facecoverpri;
      // With entries 1 and 3 of three enabled, the overlays are loaded with 1 and 3;
      // AddToRenderQueue then renumbers them 1 and 2.
      para.addIndex = static_cast<std::int64_t>(i + 1);
      para.zPos = IsVersion3() ? std::nullopt : KeyOf(faceMorph, "zPosition").asNumber();
      if (result) result = overlay->ParseConfig(entries[i], para, compress_root) && result;
      const std::string name = TextKey(entries[i], "name");
      if (!name.empty()) overlay->SetName(name);
      overlays.push_back(overlay);
      // An empty name is stored too, which keeps the names in step with the overlays.
      facechangenames.push_back(name);
      if (IsVersion3()) {
        // The unchecked cast relies on MakeOverlay returning a facecover3New whenever IsVersion3
        // is true. A subclass that overrides one of the two must keep them matched, or the cast is
        // undefined behaviour.
        auto element = std::static_pointer_cast<facecover3New>(overlay);
        facechanges.push_back(std::make_shared<EffectAgent>(element, name));
      }
    }
  }
  SetMeshFlags();
  AddToRenderQueue();
  return result;
}

// Each pair of flags tells whether some overlay needs a thing and whether some overlay does not,
// so a mixed list would set both. As facecover answers false to both questions, a non-empty list
// sets the two "not" flags and clears the others; an empty list clears all four.
void facechange::SetMeshFlags() {
  const bool any = !overlays.empty();
  const bool full =
      std::any_of(overlays.begin(), overlays.end(), [](const auto& o) { return o->IsBeFullFace(); });
  const bool depth =
      std::any_of(overlays.begin(), overlays.end(), [](const auto& o) { return o->IsNeedZDepth(); });
  facecoverpri->isFullFace = full;
  facecoverpri->isNotFullFace =
      any && !std::all_of(overlays.begin(), overlays.end(), [](const auto& o) { return o->IsBeFullFace(); });
  facecoverpri->isNeedZDepth = depth;
  facecoverpri->isNotNeedZDepth =
      any && !std::all_of(overlays.begin(), overlays.end(), [](const auto& o) { return o->IsNeedZDepth(); });
}

double facechange::MaxFaceOrder() const {
  double order = kNoFaceOrder;
  for (const auto& overlay : overlays)
    if (const std::optional<double> own = overlay->GetRenderOrder()) order = std::max(order, *own);
  return order;
}

void facechange::AddToRenderQueue() {
  render::RenderQueue& queue = runtime_.Get<render::RenderQueue>();
  // Numbering comes before the queueing and the maximum below, because a facecover's render order
  // includes its addIndex.
  for (std::size_t k = 0; k < overlays.size(); ++k) overlays[k]->addIndex = static_cast<std::int64_t>(k + 1);
  for (const auto& overlay : overlays)
    if (overlay->isLoaded() && overlay->GetRenderOrder()) queue.AddObjs(render::FiledObject(overlay));
  queue.SetMaxFaceOrder(MaxFaceOrder());
}

void facechange::SetRootNode(render::VirtualNode& node) {
  // The mesh is attached ahead of the overlays that draw on it.
  node.AttachNode(*facecoverpri);
  for (std::size_t i = 0; i < overlays.size(); ++i) {
    if (i < facechanges.size())
      facechanges[i]->SetRootNode(node);
    else
      node.AttachNode(*overlays[i]);
  }
}

void facechange::SetShow(bool isshow) {
  for (std::size_t i = 0; i < overlays.size(); ++i) {
    if (i < facechanges.size())
      facechanges[i]->SetShow(isshow);
    else
      overlays[i]->SetShowElement(isshow);
  }
}

void facechange::Update(double timespan, const HeadState& head) {
  // The mesh goes first because overlay 1 uploads it during its own Update; in the other order the
  // upload would carry the previous frame's points.
  facecoverpri->Update(timespan, head);
  for (std::size_t i = 0; i < overlays.size(); ++i) {
    if (i < facechanges.size())
      facechanges[i]->Update(timespan, head);
    else
      overlays[i]->Update(timespan, head);
  }
}

// Returns null for every name in a version-1 manager, which has no agents. For duplicate names the
// first entry wins. The pointer is borrowed and the manager's hold on the agent ends with
// ReleaseResource.
EffectAgent* facechange::getAsset(std::string_view name) {
  for (std::size_t i = 0; i < facechangenames.size() && i < facechanges.size(); ++i)
    if (facechangenames[i] == name) return facechanges[i].get();
  return nullptr;
}

// Searches the overlays themselves, so unlike getAsset it also finds entries in a version-1
// manager.
facecover* facechange::GetOverlay(std::string_view name) const {
  for (std::size_t i = 0; i < facechangenames.size(); ++i)
    if (facechangenames[i] == name) return overlays[i].get();
  return nullptr;
}

// Nodes are destroyed while the lists still hold them, and only then are the references dropped.
// The mesh pointer itself stays set.
void facechange::ReleaseResource() {
  facecoverpri->Destroy();
  for (const auto& overlay : overlays) static_cast<render::VirtualNode&>(*overlay).Destroy();
  overlays.clear();
  facechanges.clear();
  facechangenames.clear();
}

facechange3::facechange3(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : facechange(runtime, std::move(camera)) {}

facechange3::facechange3(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera,
                         std::shared_ptr<FaceMesh> mesh)
    : facechange(runtime, std::move(camera), std::move(mesh)) {}

std::shared_ptr<facecover> facechange3::MakeOverlay() const {
  return std::make_shared<facecover3New>(runtime_, maincamera);
}

// Reaches only the agents present at the time of the call; the strength is not stored for entries
// loaded later.
void facechange3::SetMakeupStrength(double strength) {
  for (const auto& agent : facechanges) agent->SetFade(strength, nullptr);
}

namespace {
// The mesh has to be chosen before the base is constructed, since the base constructor takes it.
std::shared_ptr<FaceMesh> MakeupMesh(const std::shared_ptr<render::CameraNode>& camera, bool isallpoint) {
  if (isallpoint) return std::make_shared<facecovernew>(camera);
  return std::make_shared<facecoverpri>(camera);
}
}  // namespace

facechangemakeup::facechangemakeup(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera,
                                   std::int64_t makeuptype, bool isallpoint)
    : facechange3(runtime, camera, MakeupMesh(camera, isallpoint)), makeuptype_(makeuptype) {}

}  // namespace glimmora::sticker
