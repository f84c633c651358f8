/*
 * Builds the sticker system once, then loads, drives and unloads packages on the same objects.
 * Initialize has to come first: the existence of immortal marks the system as ready, and
 * LoadConfig and ReleaseResource test for it. LoadConfig settles the head count, passes one
 * ParseParameters through the deformation file, the shared container and the head targets, and
 * then sets loaded, without which Update does nothing. ReleaseResource clears loaded and releases
 * the containers' resources, but keeps the containers for the next load.
 */
#include "sticker/entry/glimmora.h"

#include <algorithm>
#include <cmath>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "detection/pose/trans_posture.h"
#include "detection/segment/faceseg.h"
#include "platform/corelib/file_system.h"
#include "render/queue/render_queue.h"
#include "sticker/behavior/cutebehavior.h"
#include "sticker/entry/package_path.h"
#include "sticker/entry/stand_by_face.h"
#include "sticker/haircolor/hair_render_target.h"
#include "sticker/headtarget/config_keys.h"
#include "sticker/transition/sticker_random.h"

namespace glimmora::sticker {
namespace {

// A package's maxHeadCount as a head count: whole, not below 0.
std::int64_t HeadCountOf(const value::Value& value, std::int64_t current) {
  // The current count is the upper limit: with 3 in force, 5 gives 3, 2.7 gives 2 and -1 gives 0.
  // A missing number or NaN leaves the count as it is.
  const std::optional<double> number = value.asNumber();
  if (!number || std::isnan(*number)) return current;
  return std::clamp(static_cast<std::int64_t>(std::floor(std::min(*number, double(current)))),
                    std::int64_t{0}, current);
}

}  // namespace

void glimmora::Initialize(std::shared_ptr<render::CameraNode> camera) {
  if (Initialized()) {
    core::ERROR("glimmora Initialize: the sticker system is already initialised");
    return;
  }
  maincamera = std::move(camera);
  runtime_.Get<detection::transposture>().Initialize(nullptr);
  immortal = std::make_unique<sticker::immortal>(runtime_, maincamera);
  std::array<AgentLookup*, kHeadCount> lookups{};
  for (std::size_t i = 0; i < kHeadCount; ++i) {
    headtargets[i] = std::make_unique<headtarget>(runtime_, maincamera);
    headtargets[i]->headIndex = static_cast<std::int64_t>(i + 1);
    headtargets[i]->groupID = static_cast<std::int64_t>(i);
    // Plain pointers: the head targets stay owned by headtargets, which is declared before
    // transitionlist and so is destroyed after it.
    lookups[i] = headtargets[i].get();
  }
  transitionlist =
      std::make_unique<TransitionMachines>(lookups, immortal.get(), runtime_.Get<StickerRandom>().engine);
  maxHeadCount = static_cast<std::int64_t>(kHeadCount);
  runtime_.Get<cutebehavior>().Initialize();  // the version-1 trigger tree
  runtime_.Get<hairtarget>().Initialize(maincamera);
  runtime_.Get<detection::faceseg>().RegisterAllSeg();
  headtargetInfo = FaceSlots{};
  idxlut.clear();
  loaded = false;
}

void glimmora::OnResizeView(float w, float h) {
  runtime_.Get<detection::transposture>().OnResizeView(w, h);
  runtime_.Get<detection::faceseg>().OnResizeView(static_cast<int>(w), static_cast<int>(h));
}

bool glimmora::LoadConfig(const std::string& path) {
  if (!Initialized()) {
    core::ERROR("glimmora LoadConfig: the sticker system is not initialised");
    return false;
  }
  const PackagePathParts parts = SplitConfigPath(path);
  const value::TablePtr config = core::LoadJsonFile(path).asTable();
  if (!config) {
    core::ERROR("glimmora LoadConfig: " + path + " holds no config");
    return false;
  }
  if (config->has("scene")) return true;
  _ProcesssActions(config);
  const auto [root, shared] = _SplitConfig(config);
  ParseParameters parameters;
  parameters.folder = parts.folder;
  parameters.version = version;
  // Must precede ParseChain, whose loops run to maxHeadCount. The upper limit is the value in
  // force, which ReleaseResource puts back to 3.
  if (root->has("maxHeadCount")) maxHeadCount = HeadCountOf(root->rawget("maxHeadCount"), maxHeadCount);
  const bool result = ParseChain(root, shared, parameters, parts.name);
  transitionlist->ParseConfig(root);
  runtime_.Get<render::RenderQueue>().CommitSubLayerObjects("Sticker");
  loaded = true;
  return result;
}

bool glimmora::ParseChain(const value::TablePtr& root, const value::TablePtr& shared,
                          ParseParameters& parameters, const std::string& name) {
  bool result = ParseDeformationFile(root, parameters);
  // result carries the first failure onward: the shared container and the head targets are skipped
  // after it, while the metascene is still read.
  if (result) result = immortal->ParseConfig(shared, parameters);
  if (!IsVersion3(root->rawget("version"))) immortal->SetShow(true);
  // Read only now, so the metascene is in the parameters for the head targets below but not yet
  // for the deformation file or the shared container.
  ReadMetascene(root, parameters, name);
  for (std::int64_t i = 1; i <= maxHeadCount && result; ++i)
    result = HeadTarget(static_cast<std::size_t>(i)).ParseConfig(root, parameters);
  return result;
}

// No file name, no such file or a file that holds no table counts as success; only a head target
// that fails to parse answers false.
bool glimmora::ParseDeformationFile(const value::TablePtr& root, ParseParameters& parameters) {
  const value::Value named = root->rawget("deformationFileName");
  const std::string* fileName = named.asString();
  if (!fileName) return true;
  const std::optional<std::string> file =
      PackageFile(runtime_.Get<corelib::IFileSystem>(), parameters.folder, *fileName);
  const value::TablePtr deformation = file ? core::LoadJsonFile(*file).asTable() : nullptr;
  if (!deformation) return true;
  // The deformation table takes over the package's version before it is parsed, so the head
  // targets read both configs under the same one.
  deformation->rawset("version", root->rawget("version"));
  bool result = true;
  for (std::int64_t i = 1; i <= maxHeadCount && result; ++i)
    result = HeadTarget(static_cast<std::size_t>(i)).ParseConfig(deformation, parameters);
  return result;
}

void glimmora::ReadMetascene(const value::TablePtr& root, ParseParameters& parameters,
                             const std::string& name) {
  const value::Value folder = KeyOf(root->rawget("parts3d"), "metaScenePath");
  const std::string* relative = folder.asString();
  if (!relative) return;
  // With metaScenePath "meta" and name "cat" this asks for meta/cat.metascene. Without such a file
  // parameters.metascene is left untouched.
  const std::optional<std::string> file = PackageFile(runtime_.Get<corelib::IFileSystem>(), parameters.folder,
                                                      *relative + "/" + name + ".metascene");
  if (!file) return;
  value::Value scene = core::LoadJsonFile(*file);
  if (!scene.isAbsent()) parameters.metascene = std::move(scene);
}

void glimmora::Update(double timespan, const std::shared_ptr<render::CameraNode>& camera) {
  if (!loaded) return;
  // An empty version compares unequal to 3.0 and takes the Update1 path.
  if (version == 3.0)
    Update3(timespan, camera);
  else
    Update1(timespan, camera);
}

void glimmora::ReleaseResource() {
  loaded = false;
  if (!Initialized()) return;
  immortal->ReleaseResource();
  for (auto& head : headtargets) {
    head->SetShow(false);
    head->ReleaseResource();
  }
  maxHeadCount = static_cast<std::int64_t>(kHeadCount);
}

const std::shared_ptr<detection::faceinfo>& glimmora::GetNilFaceInfo() {
  if (!nilface) nilface = MakeStandByFace(runtime_.Get<detection::FaceFrameSize>());
  return nilface;
}

}  // namespace glimmora::sticker
