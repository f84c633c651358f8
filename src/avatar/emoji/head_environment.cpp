/*
 * Turns a head's config table into lights, a sky-box cube and global material parameters, and
 * starts the two detectors of the machine-learning service. Package paths are rewritten in place
 * by ConfinePackagePath, so callers go on with the confined form instead of the config's text. The
 * functions keep no state between calls: lights, cube and detectors go back to the caller, who
 * later hands the lights to ReleaseLights and clears the globals with EraseSkyBoxGlobals.
 */
#include "avatar/emoji/head_environment.h"

#include <cstdint>
#include <optional>
#include <string>

#include "avatar/emoji/emoji_utility.h"
#include "avatar/emoji/expression_detection.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "detection_defined/defined.h"
#include "platform/corelib/file_system.h"
#include "platform/mlservice/service_feed.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::avatar::emoji {
namespace {

constexpr const char* kSkyBoxSlot = "SKY_BOX";
constexpr const char* kEnvScaleSlot = "ENV_SCALE";

// compare clamps the count to the text's length, so a text shorter than the prefix is simply
// unequal: "res" does not start with "ress:".
bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::optional<maths::vector3> Vector3(const value::TablePtr& config, const char* key) {
  return emojiUtility::Vector3Of(config->rawget(key));
}

std::string Prefixed(std::string_view who, const std::string& text) {
  return std::string(who) + ": " + text;
}

bool StartDetector(mlservice::MachinelearningService& detector, std::int64_t type, const char* name, int w,
                   int h, StartReport report) {
  // The type is set before Init. An answer of 0 means started; any other number goes into the
  // report text.
  detector.SetType(type);
  if (const std::int64_t answer = detector.Init(w, h); answer != 0) {
    report("zpt " + std::string(name) + " init failed: " + std::to_string(answer));
    return false;
  }
  return true;
}

}  // namespace

bool ConfinePackagePath(value::Value& path, const corelib::IFileSystem& files, std::string_view who) {
  const std::string* text = path.asString();
  if (!text) return true;  // no path: the part fails as it would without the key
  if (StartsWith(*text, "comm:") || StartsWith(*text, "docs:")) return true;
  // Both accepted spellings reduce to the same path below the package: "ress:a/b.mesh" and
  // "a/b.mesh" each give "a/b.mesh" and are stored back as "ress:a/b.mesh".
  std::string below;
  if (StartsWith(*text, "ress:"))
    below = text->substr(5);
  else if (text->find(':') == std::string::npos && !StartsWith(*text, "/"))
    below = *text;
  else
    below = "/";  // another prefix or an absolute path: outside
  // An empty resource folder refuses the path too, since there is then no package to measure it
  // against.
  const std::string folder = files.GetResourcePath();
  if (folder.empty() || !corelib::IFileSystem::PackagePath(folder, below)) {
    core::ERROR(Prefixed(who, "the path " + *text + " lies outside the package"));
    return false;
  }
  path = value::Value("ress:" + below);
  return true;
}

bool ConfineRecordPath(const value::TablePtr& record, const char* key, const PathConfiner& confine) {
  if (!record) return true;
  // The confiner works on a local value, so a refused path leaves the record as it was, and an
  // absent key is not added to it.
  value::Value path = record->rawget(key);
  if (!confine(path)) return false;
  if (!path.isAbsent()) record->rawset(key, path);
  return true;
}

void BuildConfigLights(const value::TablePtr& config, std::shared_ptr<render::LightNode>& direct,
                       std::shared_ptr<render::LightNode>& ambient) {
  // "lightcolor" is read only together with a direction; alone it makes no light. Without its key
  // a light's pointer is left untouched.
  if (const std::optional<maths::vector3> direction = Vector3(config, "lightdirection")) {
    direct = std::make_shared<render::LightNode>(tamrixcore::LT_DIRECTIONAL);
    direct->SetLocalDirection(*direction);
    direct->SetColor(Vector3(config, "lightcolor").value_or(maths::vector3(1.0f)));
  }
  if (const std::optional<maths::vector3> colour = Vector3(config, "ambientcolor")) {
    ambient = std::make_shared<render::LightNode>(tamrixcore::LT_AMBIENT);
    ambient->SetColor(*colour);
  }
}

void ReleaseLights(std::shared_ptr<render::LightNode>& direct, std::shared_ptr<render::LightNode>& ambient) {
  // The loop runs over the addresses of the caller's pointers, so the reset reaches them and a
  // second call finds nothing to destroy.
  for (std::shared_ptr<render::LightNode>* light : {&direct, &ambient}) {
    if (*light) (*light)->Destroy();
    light->reset();
  }
}

std::shared_ptr<tamrixcore::TextureEntity> LoadSkyBox(const value::TablePtr& config,
                                                      const PathConfiner& confine, std::string_view who) {
  const value::TablePtr faces = config->rawget("skybox").asTable();
  if (!faces || faces->length() != 6) return nullptr;
  auto cube = std::make_shared<tamrixcore::TextureEntity>();
  for (std::int64_t i = 1; i <= 6; ++i) {
    value::Value path = faces->rawget(i);
    if (!path.isString() || !confine(path)) return nullptr;
    // Entry i becomes the cube face TT_TEXTURECUBE_FRONT + i - 1, so entry 1 is the front and
    // entry 6 the value five above it. The config's order must therefore follow the enum's.
    cube->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
        static_cast<tamrixcore::TextureType>(tamrixcore::TT_TEXTURECUBE_FRONT + i - 1), tamrixcore::TU_STATIC,
        tamrixcore::PF_AUTO, 1, false, 0, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
        tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, *path.asString()));
  }
  cube->SetKeepSource(false);
  // A failed load still returns the cube, so a caller that tests for nullptr will go on to publish
  // it.
  if (!cube->CreateResource()) core::ERROR(Prefixed(who, "the sky box did not load"));
  return cube;
}

int SetSkyBoxGlobals(tamrixcore::IMaterialSystem& materials,
                     const std::shared_ptr<tamrixcore::TextureEntity>& skybox,
                     const value::TablePtr& config) {
  materials.SetGlobalParameter(materials.NewParameterSlot(tamrixcore::UNIFORM, kSkyBoxSlot),
                               value::Value(skybox));
  const int scale = materials.NewParameterSlot(tamrixcore::UNIFORM, kEnvScaleSlot);
  materials.SetGlobalParameter(scale, value::Value(maths::vector1{static_cast<float>(
                                          emojiUtility::NumberOr(config->rawget("env_scale"), 1.0))}));
  return scale;
}

void EraseSkyBoxGlobals(tamrixcore::IMaterialSystem& materials) {
  // The slots are asked for again by name, so no slot number has to be kept from SetSkyBoxGlobals.
  // This rests on a name giving the same slot each time, so both functions must use the same two
  // constants.
  materials.EraseGlobalParameter(materials.NewParameterSlot(tamrixcore::UNIFORM, kSkyBoxSlot));
  materials.EraseGlobalParameter(materials.NewParameterSlot(tamrixcore::UNIFORM, kEnvScaleSlot));
}

bool StartIrisAndTongue(mlservice::ServiceFeed& feed, const corelib::IFileSystem& files,
                        std::shared_ptr<mlservice::MachinelearningService>& iris,
                        std::shared_ptr<mlservice::MachinelearningService>& tongue, int w, int h,
                        StartReport report) {
  // The caller's pointers are replaced before any check, so even a failed start drops the services
  // they held before.
  iris = feed.Create();
  tongue = feed.Create();
  if (!iris || !tongue) {
    corelib::LogError("zpt init failed: the machine-learning service is missing");
    return false;
  }
  if (core::Flags().On(core::Platform::Windows)) {
    const std::string folder = files.PathAssembly(detection_defined::zpt_model_path).value_or(std::string());
    iris->SetModelAndParamsWin(kIrisType, folder);
    tongue->SetModelAndParamsWin(kTongueType, folder);
  }
  // The tongue detector is started only after the iris detector has started; a failed iris start
  // gives one report and skips the tongue's Init.
  return StartDetector(*iris, kIrisType, "iris", w, h, report) &&
         StartDetector(*tongue, kTongueType, "tongue", w, h, report);
}

}  // namespace glimmora::avatar::emoji
