/*
 * Runs a behaviour tree that animates models on people's heads, with optional lights and a sky box
 * taken from the game's configuration. Make builds the scene and loads the tree; Update then feeds
 * the detection and volume inputs, puts the frame's values on the blackboard and ticks the tree.
 * One blackboard serves init, tick and reset. The head targets are kept by person index until Exit
 * clears them and removes the lights and sky box.
 */
#include "minigame/model_animation.h"

#include "behaviortree/effect/tamrixbehavior.h"
#include "core/helpers/text.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "detection_defined/effect_inputs.h"
#include "detection_sources/effect_feed.h"
#include "minigame/package_files.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"
#include "sound/effect_volume.h"
#include "value/error.h"

namespace glimmora::minigame {
namespace {

constexpr const char* kSkyBoxSlot = "SKY_BOX";

// A text of three numbers in the block, as a vector; absent otherwise.
std::optional<maths::vector3> VectorIn(const value::Value& block, std::string_view key) {
  // A block that is no table or a key without a text counts as absent and is not logged; an error
  // is logged only for a text that is there but cannot be read as a vector.
  value::TablePtr table = block.asTable();
  const std::string* text = table ? table->rawget(key).asString() : nullptr;
  if (!text) return std::nullopt;
  const value::Value vector = core::tovector(*text);
  const maths::vector3* read = vector.as<maths::vector3>();
  if (!read) core::ERROR("modelanimation: " + std::string(key) + " \"" + *text + "\" is not three numbers");
  return read ? std::optional<maths::vector3>(*read) : std::nullopt;
}

// Strips trailing slashes but keeps a lone one: "games/snow//" becomes "games/snow", while "/"
// stays the root instead of turning into an empty path.
std::string FolderOf(std::string rootdir) {
  while (rootdir.size() > 1 && rootdir.back() == '/') rootdir.pop_back();
  return rootdir;
}

}  // namespace

modelanimation::modelanimation(runtime::Runtime& runtime, value::Value camera, std::string rootdir)
    : runtime_(runtime), camera_(std::move(camera)), rootpath_(std::move(rootdir)) {}

std::shared_ptr<modelanimation> modelanimation::Make(runtime::Runtime& runtime, value::Value camera,
                                                     std::string rootdir, const std::string& treepath,
                                                     const value::Value& lightgameconfig) {
  // Load calls shared_from_this, which needs a shared_ptr that already owns the object. That is
  // why loading happens here and not in the constructor.
  auto animation = std::make_shared<modelanimation>(runtime, std::move(camera), std::move(rootdir));
  animation->MakeLights(lightgameconfig);
  animation->MakeSkyBox(lightgameconfig);
  animation->loaded_ = animation->Load(treepath);
  return animation;
}

void modelanimation::MakeLights(const value::Value& lightgameconfig) {
  // The direction decides whether there is a directional light; without it lightcolor is not even
  // read. A missing or unreadable colour gives white. The ambient light depends on its own key
  // alone.
  if (std::optional<maths::vector3> direction = VectorIn(lightgameconfig, "lightdirection")) {
    directional_ = std::make_shared<render::LightNode>(tamrixcore::LT_DIRECTIONAL);
    directional_->SetLocalDirection(*direction);
    directional_->SetColor(VectorIn(lightgameconfig, "lightcolor").value_or(maths::vector3(1.0f)));
  }
  if (std::optional<maths::vector3> colour = VectorIn(lightgameconfig, "ambientcolor")) {
    ambient_ = std::make_shared<render::LightNode>(tamrixcore::LT_AMBIENT);
    ambient_->SetColor(*colour);
  }
}

void modelanimation::MakeSkyBox(const value::Value& lightgameconfig) {
  const value::TablePtr block = lightgameconfig.asTable();
  const value::TablePtr faces = block ? block->rawget("skybox").asTable() : nullptr;
  // A list of any length but six means no sky box, without an error.
  if (!faces || faces->length() != 6) return;
  runtime::Runtime& runtime = runtime_;
  auto cube = std::make_shared<tamrixcore::TextureEntity>();
  for (std::int64_t i = 1; i <= 6; ++i) {
    // Script lists count from 1, so face 1 maps to TT_TEXTURECUBE_FRONT and face 6 to the value
    // five above it. A bad face returns before skybox_ or the global parameter is touched, so a
    // partly filled cube is never published.
    const std::string* path = faces->rawget(value::Int(i)).asString();
    if (!path) {
      core::ERROR("modelanimation: sky-box face " + std::to_string(i) + " is no path");
      return;
    }
    // Only GameFile's verdict is used here; the metadata below receives the path as the
    // configuration wrote it.
    if (!GameFile(runtime, *path, "modelanimation: sky box")) return;
    cube->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
        static_cast<tamrixcore::TextureType>(tamrixcore::TT_TEXTURECUBE_FRONT + i - 1), tamrixcore::TU_STATIC,
        tamrixcore::PF_AUTO, 1, false, 0, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
        tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, *path));
  }
  if (!cube->CreateResource()) core::ERROR("modelanimation: the sky box did not load");
  skybox_ = cube;
  // Set as a global parameter, not on one material, so it outlasts this function; Exit must erase
  // it under the same slot type and name.
  tamrixcore::IMaterialSystem& materials = runtime.Get<tamrixcore::Engine>().GetMaterialSystem();
  materials.SetGlobalParameter(materials.NewParameterSlot(tamrixcore::UNIFORM, kSkyBoxSlot),
                               value::Value(skybox_));
}

bool modelanimation::Load(const std::string& treepath) {
  runtime::Runtime& runtime = runtime_;
  const std::optional<std::string> path = corelib::IFileSystem::PackagePath(FolderOf(rootpath_), treepath);
  if (!path) return false;
  const value::Value decoded = core::LoadJsonFile(*path);
  if (!decoded.isTable()) return false;  // the JSON loader has logged why
  const behaviortree::NodeRegistry names =
      behaviortree::effect::TamrixBehavior(runtime.Get<detection_defined::EffectInputs>());
  const value::Value self(shared_from_this());
  // Loading and init can both throw on a bad tree. The error becomes a false result, loaded_ stays
  // false, and Update then does nothing.
  try {
    tree_.load(decoded, &names, self);
    tree_.init(self, &blackboard_);
  } catch (const value::Error& error) {
    core::ERROR("modelanimation: " + *path + ": " + error.what());
    return false;
  }
  // Comes after load and init, so a tree that failed hands over no requests.
  detection_sources::HandOverEffectRequests(runtime);
  return true;
}

std::shared_ptr<behaviortree::effect::PersonTarget> modelanimation::CreateTarget(int personIndex) {
  auto target = std::make_shared<headmodels>(runtime_, rootpath_);
  // The map and the caller share ownership. A second call with the same index replaces the entry,
  // and GetTarget then answers the new target.
  headtargets_[personIndex] = target;
  return target;
}

std::shared_ptr<behaviortree::effect::PersonTarget> modelanimation::GetTarget(int personIndex) {
  // Uses find because operator[] would insert a null target for an unknown index, which
  // OnRecordStart and Exit would then dereference.
  const auto found = headtargets_.find(personIndex);
  return found == headtargets_.end() ? nullptr : found->second;
}

void modelanimation::Update(double frameTime) {
  if (!loaded_) return;
  runtime::Runtime& runtime = runtime_;
  // The inputs and blackboard values must be in place before the tick, or the nodes would work
  // with the previous frame's data.
  detection_sources::FeedEffectInputs(runtime);
  sound::FeedEffectVolume(runtime.Get<detection_defined::EffectInputs>());
  blackboard_.set("timespan", value::Num(frameTime));
  blackboard_.set("camera", camera_);
  try {
    tree_.tick(value::Value(shared_from_this()), &blackboard_);
  } catch (const value::Error& error) {
    // An error ends this tick but leaves loaded_ set, so the next frame tries again.
    core::ERROR("modelanimation:Update " + std::string(error.what()));
  }
}

void modelanimation::OnRecordStart() {
  // The tree is reset only if it loaded, since otherwise init may not have run; the targets are
  // reset either way.
  if (loaded_) tree_.reset(value::Value(shared_from_this()), &blackboard_);
  for (const auto& [index, target] : headtargets_) target->Reset();
}

void modelanimation::Exit() {
  // Clear comes before the map is emptied because someone else may still hold a target, and
  // dropping the map's reference alone would not end it.
  for (const auto& [index, target] : headtargets_) target->Clear();
  headtargets_.clear();
  tamrixcore::IMaterialSystem& materials = runtime_.Get<tamrixcore::Engine>().GetMaterialSystem();
  // The parameter also refers to the cube, so resetting skybox_ alone would not release it.
  materials.EraseGlobalParameter(materials.NewParameterSlot(tamrixcore::UNIFORM, kSkyBoxSlot));
  skybox_.reset();
  // Loops over the addresses of the members, so that reset empties the members themselves and not
  // copies.
  for (auto* light : {&directional_, &ambient_}) {
    if (*light) (*light)->Destroy();
    light->reset();
  }
}

}  // namespace glimmora::minigame
