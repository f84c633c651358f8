#pragma once
// The operations of single features that the entries of `main` call beside the FeatureModule
// interface. A built module implements the interface of its kind next to FeatureModule; the entries
// find it with Capability<T> and answer as for an absent feature when the slot's module has none.
//
//   MakeupOperations        the makeup loader `glimmora_makeup`
//   EditorMakeupOperations  the editor makeup manager `editormakeupmanager`
//   DocumentOperations      scene-bundle managers loaded from a read document (`backgroundmanager`)
//   FilterStrengthOperations  the scripted post-effect filter `posteffectfilter`
//   SceneSwitchOperations   the scene loader `SceneLoader`
//   VideoTemplateOperations the video-template manager `wembamanager`
//   PhotoTemplateOperations the photo-to-video template manager `quillmeremanager`
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/render_fwd.h"
#include "value/value.h"

namespace glimmora::feature {

class MakeupOperations {
 public:
  virtual ~MakeupOperations() = default;
  // True when the makeup loaded; the type counts as loaded either way.
  virtual bool LoadMakeup(const value::Value& makeupType, const std::string& path,
                          const value::Value& document,
                          const std::shared_ptr<render::CameraNode>& camera) = 0;
  // The makeups still loaded; nothing when there was nothing to release.
  virtual std::optional<std::vector<value::Value>> ReleaseMakeup(const value::Value& makeupType) = 0;
  virtual void SetMakeupStrength(double strength, const value::Value& makeupType) = 0;
  // The makeup types loaded, each once (the loader's `makeupList`); empty while none is.
  virtual std::vector<std::int64_t> LoadedMakeupTypes() const { return {}; }
};

class EditorMakeupOperations {
 public:
  virtual ~EditorMakeupOperations() = default;
  virtual void LoadConfig(const std::string& path, const value::Value& makeupType,
                          const value::Value& document) = 0;
  // True when the type was one of this manager's makeups.
  virtual bool ReleaseResource(const value::Value& makeupType) = 0;
  virtual bool IsExistMakeup() const = 0;
  // True when the manager holds the type.
  virtual bool SetMakeupStrength(double strength, const value::Value& makeupType) = 0;
  virtual value::Value GetMakeupStrengthByType(const value::Value& makeupType) const = 0;
};

class DocumentOperations {
 public:
  virtual ~DocumentOperations() = default;
  virtual bool LoadConfig(const std::string& path, const value::Value& document) = 0;
};

class FilterStrengthOperations {
 public:
  virtual ~FilterStrengthOperations() = default;
  virtual void SetFilterStrength(double strength) = 0;
};

class SceneSwitchOperations {
 public:
  virtual ~SceneSwitchOperations() = default;
  // Enables or disables every scene the loader holds.
  virtual void EnableScenes(bool enable) = 0;
};

class VideoTemplateOperations {
 public:
  virtual ~VideoTemplateOperations() = default;
  virtual void SetMaskVideoTexture(const value::Value& textureId, const value::Value& size) = 0;
  virtual bool DoMorph(const value::Value& indices, const value::Value& showTimes,
                       const value::Value& transitionTimes) = 0;
  virtual bool UpdateTessalyMaterial() = 0;
  virtual void SetElapsedTime(double time) = 0;
};

// One lyric or quotation element: element i of each list the host passes.
struct TemplateTextElement {
  value::Value textureId, colour, duration, size, position, isNew;
};

// The lists of a SetLyric or SetQuotation call: texture ids, colours, durations, sizes, positions
// and new flags, each read at element i.
struct TemplateTextLists {
  value::Value textureIds, colours, durations, sizes, positions, isNew;
  std::int64_t Count() const;
  TemplateTextElement Element(std::int64_t index) const;
};

// The lists of SetLyric and SetQuotation arrive as the host gave them: the manager picks the lyric set
// by their count and hands each line its element.
class PhotoTemplateOperations {
 public:
  virtual ~PhotoTemplateOperations() = default;
  virtual void SetMaskVideoTexture(const value::Value& textureId, const value::Value& size) = 0;
  virtual void SetLyric(const TemplateTextLists& lists) = 0;
  virtual void SetQuotation(const TemplateTextLists& lists) = 0;
  virtual void ShowLyric(bool show) = 0;
  virtual void ClearLyric() = 0;
  virtual void ShowQuotation(bool show) = 0;
  virtual void ClearQuotation() = 0;
};

}  // namespace glimmora::feature
