/*
 * Builds a chain of post effects on a layer's camera from a script config and, in the dynamic
 * variant, feeds image sequences into their textures. Initialize first collects the named modules,
 * then creates the effects and converts their parameters. The dynamic filter runs that same step,
 * maps texture parameter names to chain positions and uses the map to bind the frame player. A
 * null camera marks a failed set-up and a null player means there is no animation, so later calls
 * test these before acting. Exit removes the effects first and then the player.
 */
#include "filter/stylish/texture_filter.h"

#include "core/logging.h"
#include "filter/stylish/parameter_kind.h"
#include "filter/stylish/texture_utils.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/node.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "render/queue/render_queue.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

constexpr std::string_view kLibraryFolder = "comm:script/tamrixengine/posteffect/";

// The name is appended to the library folder, so a separator, a prefix colon or ".." could point
// the script path elsewhere. The test for ".." covers the whole name, so "a..b" is refused too.
bool PlainModuleName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

}  // namespace

// Numbers start at 1 in table order: "Normal" is 1 and "Multiply", at index 3, is 4. The match is
// case-sensitive, and the loop bound must equal the table's length.
std::optional<int> BlendModeNumber(std::string_view name) {
  constexpr std::string_view kModes[] = {"Normal",  "Add",    "Lighten", "Multiply",
                                         "Overlay", "Screen", "Lighter"};
  for (int i = 0; i < 7; ++i)
    if (kModes[i] == name) return i + 1;
  return std::nullopt;
}

// The order of the tests matters: an image file name becomes a texture under any parameter name,
// and only other texts reach the BlendMode lookup. A BlendMode given as a number passes straight
// through as a vector1 without a look at the table.
std::optional<value::Value> StaticTexFilter::Convert(const std::string& name,
                                                     const value::Value& given) const {
  if (given.isNumeric()) return value::Value(maths::vector1{static_cast<float>(*given.asNumber())});
  if (const value::TablePtr list = given.asTable()) return VectorOfNumbers(list, 2);
  const std::string* text = given.asString();
  if (!text) return std::nullopt;
  if (IsImage(*text)) {
    tamrixcore::TexturePtr texture = LoadTexture(services_.files, *text);
    if (!texture) return std::nullopt;
    return value::Value(std::move(texture));
  }
  if (name == "BlendMode") {
    const std::optional<int> mode = BlendModeNumber(*text);
    if (!mode) {
      core::ERROR("Can not find blendMode " + *text);
      return std::nullopt;
    }
    return value::Value(maths::vector1{static_cast<float>(*mode)});
  }
  return std::nullopt;
}

void StaticTexFilter::Initialize(const std::string& cameraLayer, const value::Value& config) {
  camera_ = services_.queue.GetCamera(render::LayerId(cameraLayer));
  const value::TablePtr table = config.asTable();
  const value::Value posteffect = table ? table->rawget("posteffect") : value::Value();
  if (!camera_ || !table || posteffect.isAbsent()) {
    core::ERROR("can't get maincamera or can't load config");
    // Exit and the dynamic Initialize read the null camera as a failed set-up.
    camera_.reset();
    return;
  }
  struct Recorded {
    std::string script;
    value::Value parameters;
  };
  std::vector<Recorded> recorded;
  if (const value::TablePtr list = posteffect.asTable()) {
    const std::int64_t length = list->length();
    for (std::int64_t i = 1; i <= length; ++i) {
      const value::TablePtr element = list->at(i).asTable();
      // Elements that are no table are skipped. An element with several members contributes one
      // effect for each accepted member, in the table's iteration order.
      if (!element) continue;
      for (const auto& [key, parameters] : *element) {
        const std::string* module = key.asString();
        if (!module) continue;
        if (!PlainModuleName(*module)) {
          core::ERROR("statictexmain: the post effect " + *module +
                      " is no module name of the library; left out");
          continue;
        }
        recorded.push_back({std::string(kLibraryFolder) + *module, parameters});
      }
    }
  }
  // Counts only effects that were created, so the numbers have no gaps: if the second of three
  // modules is refused, the other two get queues 1 and 2.
  std::int64_t queue = 0;
  for (const Recorded& effect : recorded) {
    std::shared_ptr<render::PostEffect> post = camera_->CreatePostEffect();
    if (!post) continue;
    post->CreateResource(effect.script);
    if (const value::TablePtr parameters = effect.parameters.asTable())
      for (const auto& [key, given] : *parameters) {
        const std::string* name = key.asString();
        if (!name) continue;
        // A value that cannot be converted is not set, and the effect is still added to the chain.
        if (std::optional<value::Value> converted = Convert(*name, given))
          post->SetScriptParameter(*name, *converted);
      }
    post->Disable();
    post->SetQueue(++queue);
    chain_.push_back(std::move(post));
  }
}

void StaticTexFilter::SetShow(bool show) {
  for (const auto& effect : chain_) {
    if (!effect->post) continue;
    if (show)
      effect->Enable();
    else
      effect->Disable();
  }
}

void StaticTexFilter::SetPostEffectStrength(double strength) {
  for (const auto& effect : chain_)
    if (effect->post) effect->SetScriptParameter("strength", value::Num(strength));
}

// The camera is kept after the chain is cleared, because the dynamic Exit still needs its node to
// delete the player.
void StaticTexFilter::Exit() {
  if (!camera_) return;
  for (const auto& effect : chain_)
    if (effect->post) camera_->DeletePostEffect(*effect);
  chain_.clear();
}

// The chain must exist first, since the texture mapping is read from its effects. Without a
// camera, an effect or an animation_control table the filter behaves like the static one.
void DynamicTexFilter::Initialize(const std::string& cameraLayer, const value::Value& config) {
  StaticTexFilter::Initialize(cameraLayer, config);
  const value::TablePtr table = config.asTable();
  const value::TablePtr control = table ? table->rawget("animation_control").asTable() : nullptr;
  if (!camera_ || chain_.empty() || !control) return;
  played_ = false;
  BuildTextureMapping();
  if (textures_.empty()) {
    core::ERROR("There are no textures in the post effects to be replaced");
    return;
  }
  const value::Value delay = control->rawget("Delay");
  delay_ = delay.isNumeric() ? *delay.asNumber() : 0.0;
  SetUpPlayer(control);
}

// Maps each parameter that currently holds a texture to its effect's position in the chain,
// counted from 0. The name alone is the key, so if effects 0 and 2 both have a texture of the same
// name, position 2 is kept.
void DynamicTexFilter::BuildTextureMapping() {
  for (std::size_t p = 0; p < chain_.size(); ++p) {
    if (!chain_[p]->post) continue;
    const value::TablePtr parameters = chain_[p]->post->Parameters();
    if (!parameters) continue;
    for (const auto& [key, current] : *parameters)
      if (const std::string* name = key.asString(); name && current.asHandleOf<tamrixcore::TextureEntity>())
        textures_[*name] = p;
  }
}

// The player is stored in the member only at the very end, so a set-up that stops early does not
// hand Update a half-prepared player.
void DynamicTexFilter::SetUpPlayer(const value::TablePtr& control) {
  const tamrixcore::NodePtr node = camera_->node;
  auto player = node ? std::dynamic_pointer_cast<tamrixcore::FrameAnimationComponent>(
                           node->CreateComponent(tamrixcore::CT_FRAME_PLAYER))
                     : nullptr;
  if (!player) {
    core::ERROR("Can not create FrameAnimationComponent.");
    return;
  }
  player->Awake();
  player->RefreshCameraComponentNames(true);
  const std::vector<std::string>& names = player->GetBindCameraComponentsNames();
  std::optional<std::int64_t> cameraIndex;
  for (std::size_t i = 0; i < names.size() && !cameraIndex; ++i)
    if (names[i] == node->GetName()) cameraIndex = static_cast<std::int64_t>(i);
  if (!cameraIndex) {
    core::ERROR("Can not find camera in FrameAnimationComponent.");
    // Takes the component just created off the node again, as nothing would drive it.
    node->DeleteComponent(tamrixcore::CT_FRAME_PLAYER);
    return;
  }
  const value::TablePtr animations = control->rawget("animations").asTable();
  const std::int64_t count = animations ? animations->length() : 0;
  player->ResizeEntity(count);
  // Player entities count from 0 and the script list from 1, hence the k + 1 below.
  for (std::int64_t k = 0; k < count; ++k) {
    const value::TablePtr entry = animations->at(k + 1).asTable();
    const std::shared_ptr<tamrixcore::FrameAnimationEntity> entity = player->GetAniEntity(k);
    if (!entity || !entry) continue;
    // A field that is absent or of another type leaves the entity's own value in place.
    if (const std::optional<bool> loop = entry->rawget("Loop").asBoolean()) entity->isloop = *loop;
    if (const std::optional<double> speed = entry->rawget("PlaySpeed").asNumber()) entity->speed = *speed;
    if (const std::optional<double> fps = entry->rawget("FPS").asNumber()) entity->fps = *fps;
    if (const std::string* path = entry->rawget("ImageFullPath").asString())
      if (const std::optional<std::string> full = services_.files.PathAssembly(*path))
        entity->SetFullPathManual(*full, true);
    const std::string* replace = entry->rawget("ReplaceTex").asString();
    // Without a ReplaceTex that names a mapped texture, the entity keeps its settings but is
    // attached to no effect.
    if (!replace) continue;
    const auto mapped = textures_.find(*replace);
    if (mapped == textures_.end()) continue;
    const auto position = static_cast<std::int64_t>(mapped->second);
    player->AttachPostEffectTexture(*cameraIndex, position, *replace);
    player->SetPostEffectAttachTextureValue(*cameraIndex, position, *replace, true);
  }
  player_ = std::move(player);
}

// The first call only starts the timer at 0; later ones add def, in seconds, as milliseconds. The
// comparison is strict: with a delay of 100 and steps of 0.04 the timer reads 0, 40, 80, 120, so
// play starts on the fourth call. Even a delay of 0 waits for the second call. The player is
// updated on each call, also before play starts.
void DynamicTexFilter::Update(double def) {
  if (!player_) return;
  if (!timer_)
    timer_ = 0.0;
  else
    *timer_ += def * 1000.0;
  if (*timer_ > delay_ && !played_) {
    played_ = true;
    player_->Play();
  }
  player_->UpdatePlayer(def);
}

void DynamicTexFilter::Exit() {
  StaticTexFilter::Exit();
  if (player_ && camera_ && camera_->node) camera_->node->DeleteComponent(tamrixcore::CT_FRAME_PLAYER);
  player_.reset();
}

}  // namespace glimmora::filter
