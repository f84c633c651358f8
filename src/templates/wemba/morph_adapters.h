#pragma once
// The morph adapters of the video template: what a morph sequence asks of the runtime's face-morph
// service (avatar::facemorph::FaceMorph), one call through for each operation.
//
//   MorphBase (module wemba.morph_base)       construction: InitRenderer with the entry's
//                                             DefaultMorphTime and DefaultShowTime, then SetFboSize
//                                             with the canvas size; GetMorphResult asks GetMorphTex
//                                             until it answers a texture, then holds it (MorphTex)
//   morph_mobile (wemba.morph_mobile)         the phones': the base as it stands
//   morph_window (wemba.morph_window)         the desktop test's: DoMorph ignores the host's lists and
//                                             plays the two faces of defined::FaceMorphTemplate
//   MakeMorphAdapter (wemba.morph)            the selector (sequence_variant.h)
//
// Times pass through unchanged: the host's elapsed time, the entry's times and the host's lists share
// one unit. An absent DefaultMorphTime or DefaultShowTime takes the service's default (3000, 1000);
// an absent canvas width or height is 0.
//
// The service is one object for the runtime: a second adapter's construction replaces the renderer of
// the first, and the first Clear releases it for both; a later Clear finds nothing and does nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "avatar/facemorph/face_morph.h"
#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"
#include "templates/wemba/video_template_config.h"
#include "value/value.h"

namespace glimmora::templates::wemba {

// The pixel size of the off-screen results (Canvas; a key absent from it reads nothing).
struct CanvasSize {
  std::optional<double> width, height;
  maths::vector2 Pixels() const {
    return {static_cast<float>(width.value_or(0.0)), static_cast<float>(height.value_or(0.0))};
  }
};

// A host list of numbers: none for what is not a list, or a list with an entry that is not a number
// (logged, naming the list).
std::optional<std::vector<double>> NumberList(const value::Value& list, const char* what);
// The same for picture numbers: whole numbers only.
std::optional<std::vector<std::int64_t>> PictureList(const value::Value& list, const char* what);

class MorphBase {
 public:
  MorphBase(runtime::Runtime& runtime, const MorphConfig& morph, const CanvasSize& canvas);
  virtual ~MorphBase() = default;
  MorphBase(const MorphBase&) = delete;
  MorphBase& operator=(const MorphBase&) = delete;

  // A FaceMorphTemplate entry ({image = ..., landmark = ...}): its texture and landmark list.
  std::optional<avatar::facemorph::FaceMorph::LoadedTemplate> LoadTemplate(const value::Value& entry);
  void SetFboSize(maths::vector2 size);
  void SetMorphTextureInfos(avatar::facemorph::MorphImages images,
                            avatar::facemorph::MorphLandmarks landmarks);
  // The host's three lists; false when the service has no renderer or a list is missing.
  virtual bool DoMorph(const value::Value& indices, const value::Value& showTimes,
                       const value::Value& transitionTimes);
  void Update(double time);
  tamrixcore::TexturePtr GetMorphResult();
  // The service's ReleaseResource; the held texture dropped.
  void Clear();

  double DefaultMorphTime = avatar::facemorph::FaceMorph::kDefaultMorphTime;
  double DefaultShowTime = avatar::facemorph::FaceMorph::kDefaultShowTime;
  tamrixcore::TexturePtr MorphTex;

 protected:
  avatar::facemorph::FaceMorph& service() const { return service_; }

 private:
  avatar::facemorph::FaceMorph& service_;
};

class morph_mobile : public MorphBase {
 public:
  using MorphBase::MorphBase;
};

// The plan of the desktop test: the two faces, shown and blended back and forth.
inline const std::vector<std::int64_t> kDesktopMorphIndices{1, 2, 1, 2, 1};
inline const std::vector<double> kDesktopMorphShowTimes{2, 2, 2};
inline const std::vector<double> kDesktopMorphTransitionTimes{10, 10, 10};

class morph_window : public MorphBase {
 public:
  using MorphBase::MorphBase;
  // Both FaceMorphTemplate faces loaded in order (a face that does not load fails the call), the plan
  // above started and the two faces' pixel streams and landmark lists handed to the service as
  // pictures 1 and 2. They are handed after the plan starts, since a new plan empties the service's
  // picture stores. The host's lists are not read.
  bool DoMorph(const value::Value& indices, const value::Value& showTimes,
               const value::Value& transitionTimes) override;
};

// The selector: the platform's adapter, or null on a platform without one.
std::unique_ptr<MorphBase> MakeMorphAdapter(runtime::Runtime& runtime, const MorphConfig& morph,
                                            const CanvasSize& canvas);

}  // namespace glimmora::templates::wemba
