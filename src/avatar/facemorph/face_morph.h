#pragma once
// FaceMorph: the module `facemorph`, one per runtime (a service). It holds at most one morph
// renderer (MorphRendererV2) and the configured default times, and gives the video templates (and
// the desktop test page) their face-morph timeline: started by picture numbers and times (DoMorph),
// advanced by the time elapsed on it (Update), shown through GetMorphTex. Times share the caller's
// unit (milliseconds on the templates' road).
//
//   FaceMorph& morph = runtime.Get<FaceMorph>();
//   morph.InitRenderer(3000, 1000);
//   morph.SetFboSize({720, 1280});
//   morph.DoMorph(pictures, shows, transitions);
//   morph.Update(elapsed);                       // every frame
//   ... morph.GetMorphTex() ...
//   morph.ReleaseResource();                      // at unload
//
// Without a renderer every operation answers none and DoMorph false. InitRenderer releases the
// renderer it replaces, whose cameras would otherwise keep drawing into a target nobody reads.
//
// The desktop path loads templates: a record with `image` (an image file) and `landmark` (a landmark
// text file: numbers at white space, read as triples of index, x and y; the index skipped unchecked;
// 129 triples give the 258-number list).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/facemorph/morph_renderer_v2.h"
#include "runtime/runtime.h"
#include "value/value.h"

namespace glimmora::avatar::facemorph {

class FaceMorph {
 public:
  static constexpr double kDefaultMorphTime = 3000;
  static constexpr double kDefaultShowTime = 1000;

  explicit FaceMorph(runtime::Runtime& runtime) : runtime_(runtime) {}

  // Arguments ignored: the renderer becomes none.
  void Initialize();
  // The key `morph` of the JSON file (default_morph_time 3000, default_show_time 1000), then
  // InitRenderer with them. A file that cannot be read or has no `morph` logs "FaceMorph:LoadConfig
  // failed for: " with the reason and answers false, the renderer and defaults unchanged.
  bool LoadConfig(const std::string& path);
  void InitRenderer(double defaultMorphTime, double defaultShowTime);
  void SetFboSize(maths::vector2 size);
  void SetMorphTextureInfos(MorphImages images, MorphLandmarks landmarks);
  // A new timeline at time 0 (the store emptied first); false without a renderer or with a list
  // missing (then the timeline and store are emptied and the output keeps what it showed).
  bool DoMorph(const std::optional<std::vector<std::int64_t>>& indices,
               const std::optional<std::vector<double>>& showTimes,
               const std::optional<std::vector<double>>& transitionTimes);
  void Update(double elapsed);
  tamrixcore::TexturePtr GetMorphTex() const;
  // Releases the renderer's cameras, nodes and targets and drops it.
  void ReleaseResource();

  struct LoadedTemplate {
    tamrixcore::TexturePtr texture;  // its decoded pixels kept (SourceStreamOf reads them)
    std::vector<float> landmarks;
  };
  // One template: none silently without a renderer or a template; "Check the input template." when
  // the image or the landmarks are missing; "Check the landmark file " and the path when the list is
  // not 258 numbers.
  std::optional<LoadedTemplate> _LoadTemplate(const value::Value& templ);
  // The landmark list of a landmark text file (any length); none without a path, "landmark file:" +
  // path + " not exist" for a file that does not exist.
  std::optional<std::vector<float>> _ReadLandmarks(const std::string& path);

  std::unique_ptr<MorphRendererV2> renderer;
  double defaultMorphInterval = kDefaultMorphTime;
  double defaultShowInterval = kDefaultShowTime;

 private:
  runtime::Runtime& runtime_;
};

}  // namespace glimmora::avatar::facemorph
