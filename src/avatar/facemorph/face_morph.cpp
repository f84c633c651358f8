/*
 * Holds the one morph renderer and forwards sizes, pictures, timelines and elapsed time to it.
 * InitRenderer, called directly or through LoadConfig, has to come first: calls made without a
 * renderer are dropped, not kept for a later one. The template functions stand apart from that
 * flow: they turn a record's image and landmark paths into a texture and a checked number list,
 * which go back to the caller and not to the renderer.
 */
#include "avatar/facemorph/face_morph.h"

#include <sstream>

#include "avatar/facemorph/defined.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "value/table.h"

namespace glimmora::avatar::facemorph {
namespace {

constexpr const char* kConfigFailed = "FaceMorph:LoadConfig failed for: ";

// Gives the fallback when the value is no table or the key holds no number, so a `morph` entry
// that is not a table still configures the renderer, with 3000 and 1000.
double NumberOr(const value::Value& table, std::string_view key, double fallback) {
  const value::TablePtr t = table.asTable();
  if (!t) return fallback;
  return t->rawget(key).asNumber().value_or(fallback);
}

std::string TextOf(const value::Value& value) {
  const std::string* text = value.asString();
  return text ? *text : std::string();
}

}  // namespace

void FaceMorph::Initialize() {
  renderer.reset();
}

bool FaceMorph::LoadConfig(const std::string& path) {
  const value::Value config = runtime_.Get<core::OrvelJson>().LaodJsonFile(path);
  if (!config.isTable()) {
    core::LOG(std::string(kConfigFailed) + "Can not load config file " + path);
    return false;
  }
  const value::Value morph = config.asTable()->rawget("morph");
  if (morph.isAbsent()) {
    core::LOG(std::string(kConfigFailed) + "Do not have morph entry " + path);
    return false;
  }
  defaultMorphInterval = NumberOr(morph, "default_morph_time", kDefaultMorphTime);
  defaultShowInterval = NumberOr(morph, "default_show_time", kDefaultShowTime);
  InitRenderer(defaultMorphInterval, defaultShowInterval);
  return true;
}

void FaceMorph::InitRenderer(double defaultMorphTime, double defaultShowTime) {
  // Nothing set on the old renderer, such as its frame buffer size, is carried over here, so
  // callers set it again after this.
  if (renderer) renderer->ReleaseResource();
  renderer = std::make_unique<MorphRendererV2>(runtime_.Get<host::BridgeModule>(), defaultMorphTime,
                                               defaultShowTime);
}

void FaceMorph::SetFboSize(maths::vector2 size) {
  if (renderer) renderer->SetFboSize(size);
}

void FaceMorph::SetMorphTextureInfos(MorphImages images, MorphLandmarks landmarks) {
  if (renderer) renderer->SetMorphTextureInfos(std::move(images), std::move(landmarks));
}

bool FaceMorph::DoMorph(const std::optional<std::vector<std::int64_t>>& indices,
                        const std::optional<std::vector<double>>& showTimes,
                        const std::optional<std::vector<double>>& transitionTimes) {
  if (!renderer) return false;
  return renderer->InitMorph(indices, showTimes, transitionTimes);
}

void FaceMorph::Update(double elapsed) {
  if (renderer) renderer->Update(elapsed);
}

tamrixcore::TexturePtr FaceMorph::GetMorphTex() const {
  return renderer ? renderer->GetMorphTex() : nullptr;
}

void FaceMorph::ReleaseResource() {
  if (!renderer) return;
  renderer->ReleaseResource();
  renderer.reset();
}

std::optional<FaceMorph::LoadedTemplate> FaceMorph::_LoadTemplate(const value::Value& templ) {
  const value::TablePtr record = templ.asTable();
  if (!renderer || !record) return std::nullopt;
  const std::string image = TextOf(record->rawget("image"));
  const std::string landmarkPath = TextOf(record->rawget("landmark"));
  tamrixcore::TexturePtr texture = MorphRendererV2::LoadTexture(runtime_.Get<corelib::IFileSystem>(), image);
  std::optional<std::vector<float>> landmarks = _ReadLandmarks(landmarkPath);
  // Both the image and the landmarks are tried before this test, so a bad image does not hide the
  // landmark file's own error.
  if (!texture || !landmarks) {
    core::ERROR("Check the input template.");
    return std::nullopt;
  }
  if (landmarks->size() != defined::NUM_LANDMARK_VALUES) {
    core::ERROR("Check the landmark file " + landmarkPath);
    return std::nullopt;
  }
  return LoadedTemplate{std::move(texture), std::move(*landmarks)};
}

std::optional<std::vector<float>> FaceMorph::_ReadLandmarks(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const corelib::IFileSystem& files = runtime_.Get<corelib::IFileSystem>();
  if (!files.isFileExist(path)) {
    core::ERROR("landmark file:" + path + " not exist");
    return std::nullopt;
  }
  // A failed read counts as empty text and yields an empty list rather than none; _LoadTemplate
  // then rejects it by its length.
  std::istringstream text(files.ReadFile(path).value_or(""));
  std::vector<float> landmarks;
  std::string token;
  for (std::size_t count = 0; text >> token; ++count) {
    // The text "0 12.5 40 1 13 52" keeps 12.5, 40, 13 and 52: tokens 0 and 3 are skipped before
    // parsing, so an index need not be a number.
    if (count % 3 == 0) continue;  // the index of the triple
    try {
      // stof throws on text that does not start with a number and on a value outside float's
      // range; either one discards the whole list.
      landmarks.push_back(std::stof(token));
    } catch (const std::exception&) {
      core::ERROR("landmark file:" + path + " holds \"" + token + "\", not a number");
      return std::nullopt;
    }
  }
  return landmarks;
}

}  // namespace glimmora::avatar::facemorph
