#pragma once
// threesticker: the 3D model manager of a head target for packages of a numeric version. It makes
// one model element per entry of `parts3d.modelList` (modelnode3Old for a model folder without a
// `version` or below 3, modelnode3New from 3 on), gives it the scene description's maps of the
// entry's `name`, loads it, queues it in the `Output` layer and starts its animation in an endless
// loop. The models hang under the head target's occluder head and so follow the head pose; they show
// and hide with the head target and react to no trigger.
//
// A model folder outside the package folder, or one whose config.json cannot be read, gets no
// element and makes the parse answer false; a model folder that names files outside the package
// folder fails to load. Once a model has failed to load, the later ones are
// still made and queued but not loaded.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/runtime_fwd.h"
#include "sticker/headtarget/sticker_element.h"
#include "sticker/model3d/metascene.h"
#include "sticker/model3d/model_element.h"
#include "value/table.h"

namespace glimmora::sticker::model3d {

class threesticker : public StickerElement {
 public:
  // Works with the runtime given (its files and render queue).
  explicit threesticker(runtime::Runtime& runtime);

  bool ParseConfig(const value::Value& input, ParseParameters& parameters) override;
  void SetRootNode(render::VirtualNode& node) override;
  void SetShow(bool isshow) override;
  void Update(double timespan, const HeadState& head) override;
  void ReleaseResource() override;

  // The model elements, in list order.
  std::vector<std::shared_ptr<ModelElement>> assets;

 protected:
  // The entries of parts3d.modelList (tables only), or none without `parts3d`.
  static std::optional<std::vector<value::TablePtr>> ModelEntries(const value::Value& input);
  static std::vector<std::string> EntryNames(const std::vector<value::TablePtr>& entries);
  static std::string EntryName(const value::TablePtr& entry);
  // The entry's model folder inside the package folder; none (logged) when it leads out.
  std::optional<std::string> ModelFolder(const value::TablePtr& entry,
                                         const ParseParameters& parameters) const;
  // Refuses, at loading, files of the element's model folder outside the package folder.
  void Confine(ModelElement& element, const ParseParameters& parameters) const;
  static void GiveMaps(ModelElement& element, const metascene& scene, const std::string& name);

  runtime::Runtime& runtime_;
};

}  // namespace glimmora::sticker::model3d
