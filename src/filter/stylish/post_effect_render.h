#pragma once
// PostEffectRender: the post effects of a stylish chain on one camera, and the keyframed tracks that
// switch them on and set their parameters frame by frame.
//
// Built from `MainCameraEffects`, in order: the image-sequence loaders (`ImageSequences`), the
// formatters (`FormatStrings`; a refused one keeps its position, so later `FormatStringIndex`es
// still name their own entries), one post effect per `Materials` entry (created disabled, queue
// 100 + its position, each parameter `Name` registered), the `SetupOnce` values, and the `Tracks`.
// Every `...Index` counts from 1; image indices, which are values, count from 0.
//
// A material's `Path` names a library effect, "comm:script/tamrixengine/posteffect/<module>" (an old
// "tamrixutility" in it reads "tamrixengine"), or a script of the package ("ress:..."); any other
// path is refused with a logged error and its effect stays empty (it keeps its position). The path
// goes to the effect prefixed: the engine's post-effect host finds the library's effects by it.
//
// Each frame every effect is disabled and, while shown, the tracks whose window [Start, Start +
// Duration) holds the frame enable their material and apply their keys. Texts reach the effects
// through the file service's path assembly when they carry a known prefix.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "filter/stylish/parameter_kind.h"
#include "filter/stylish/string_formatter.h"
#include "platform/corelib/file_system_fwd.h"
#include "render/render_fwd.h"
#include "value/value.h"

namespace glimmora::filter {

struct StylishServices {
  corelib::IFileSystem& files;
  core::OrvelJson& json;
  LocalClock clock;
};

class PostEffectRender {
 public:
  struct Key {
    double time = 0;
    value::Value stored;
    // The kind step of `stored`, made once the parameter's kind is known (absent: it gives no value).
    std::optional<value::Value> made;
  };
  // One keyed parameter of a track (or one SetupOnce value, whose single key is its `Value`).
  struct ParameterValue {
    std::int64_t parameterIndex = 0;
    bool interpolate = false;
    std::vector<Key> table;
    std::optional<std::int64_t> imageSequenceIndex;
    std::optional<std::int64_t> formatStringIndex;
  };
  struct Track {
    double start = 0;
    double duration = 0;
    std::int64_t materialIndex = 0;
    std::vector<ParameterValue> values;
  };
  struct Parameter {
    std::string name;
    ParameterKind kind = ParameterKind::Unknown;
  };
  struct Material {
    std::vector<Parameter> parameters;
  };

  PostEffectRender(const value::Value& mainCameraEffects, std::shared_ptr<render::CameraNode> camera,
                   StylishServices services);
  ~PostEffectRender();
  PostEffectRender(const PostEffectRender&) = delete;
  PostEffectRender& operator=(const PostEffectRender&) = delete;

  // `frameIndex` counts from 1; the frame of the windows and keys is frameIndex - 1.
  void Update(std::int64_t frameIndex);
  // Applies one parameter's keys at `frame` (from 0) on the effect of `material`.
  void UpdateParameterValue(double frame, const ParameterValue& parameterValue,
                            render::PostEffect& postEffect, const Material& material);
  void SetShow(bool show);
  // Deletes the effects from the camera (logged "PostEffectRender:Release").
  void Release();

  const std::vector<std::shared_ptr<render::PostEffect>>& PostEffects() const { return postEffects_; }
  const std::vector<Track>& Tracks() const { return tracks_; }
  bool Shown() const { return show_; }

 private:
  void BuildMaterials(const value::Value& materials);
  void ApplySetupOnce(const value::Value& setupOnce);
  void MakeKeyValues();
  // The image or formatter step and the path step; absent when they give no value.
  std::optional<value::Value> Finish(ParameterKind kind, const value::Value& made,
                                     const ParameterValue& parameterValue) const;
  void SetKey(render::PostEffect& effect, const Parameter& parameter, const Key& key,
              const ParameterValue& parameterValue);

  std::shared_ptr<render::CameraNode> camera_;
  StylishServices services_;
  bool show_ = true;
  std::vector<std::unique_ptr<render::AsyncImageLoader>> imageSequences_;
  std::vector<std::optional<StringFormatter>> formatters_;
  std::vector<std::shared_ptr<render::PostEffect>> postEffects_;
  std::vector<Material> materials_;
  std::vector<Track> tracks_;
};

}  // namespace glimmora::filter
