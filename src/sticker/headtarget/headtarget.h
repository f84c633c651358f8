#pragma once
// headtarget: the container of the effect elements that belong to one person. It owns an occluder
// head (a depth-only model of a human head) that follows the person's head pose; every element it
// builds is attached to that head. The sticker entry builds three (headIndex 1..3) and shows, hides
// and updates them per frame; the makeup module builds three more (headIndex 4..6) and fills them
// through the makeup operations.
//
// A parse builds one manager per package key the config holds, in this order (which is also the
// order of updates, shows and releases): face overlays, 2D parts, each sound, face warps, 3D models,
// each particle, hair colour (head target 1 only). A manager that fails its parse is logged with its
// kind's line and stays in `assets`; the failures of face overlays, 2D parts, sounds and 3D models
// make the parse answer false, those of warps, particles and hair colour are only logged. Nothing
// built is removed before ReleaseResource.
//
// SetShow acts on changes only: after a parse the head target counts as hidden, so its elements are
// shown only when it is first shown.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "render/model/model_node.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/trans_node.h"
#include "runtime/runtime_fwd.h"
#include "sticker/agent/agent_lookup.h"
#include "sticker/headtarget/element_managers.h"
#include "sticker/headtarget/sticker_element.h"
#include "value/table.h"

namespace glimmora::sticker {

class headtarget : public AgentLookup {
 public:
  // With the occluder head, queued in the render queue's last layer and hidden; the container works
  // with the runtime given.
  headtarget(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  // Builds the elements the config asks for (see above); true when nothing that counts failed.
  bool ParseConfig(const value::TablePtr& config, ParseParameters& parameters);
  virtual void SetShow(bool show);
  // The first element, in `assets` order, that answers the name.
  EffectAgent* getAsset(std::string_view name) override;
  // Moves the occluder head to the pose (when given), then updates every element.
  virtual void Update(double timespan, const HeadState& state);
  void FixUpdate();
  // Stops the sounds, releases every element in order and forgets them; the occluder head stays.
  void ReleaseResource();

  // The makeup operations (head targets of the makeup module only).
  bool ParseMakeupConfig(const value::TablePtr& config, ParseParameters& parameters, std::int64_t makeuptype,
                         bool isallpoint, double defaultstrength);
  void SetMakeupStrength(double strength, std::int64_t makeuptype);
  StickerElement* GetMakeupObj(std::int64_t makeuptype);
  void ReleaseMakeup(std::int64_t makeuptype);

  std::shared_ptr<render::CameraNode> maincamera;
  std::optional<std::int64_t> headIndex;
  std::optional<std::int64_t> groupID;
  bool isshow = false;
  bool showHead = true;
  std::vector<std::shared_ptr<StickerElement>> assets;
  std::vector<std::shared_ptr<StickerElement>> sounds;  // the sound elements again, unwrapped
  std::vector<std::weak_ptr<StickerElement>> fixupdates;
  std::shared_ptr<render::ModelNode> head;  // the occluder head; null for the shared container
  value::Value version;                     // the `version` of the last parsed config

  // The node the elements are attached to: the occluder head, or the shared container's node.
  render::TransNode& RootNode() const { return *root_; }

 protected:
  struct SharedContainerTag {};
  // The shared container: a plain node instead of the occluder head.
  headtarget(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera, SharedContainerTag);

  // Writes this container's headIndex and groupID into the parameters.
  virtual void WriteHeadFields(ParseParameters& parameters) const;
  virtual bool BuildsHairColor() const { return headIndex == 1; }

  // The runtime the container was made in: its element managers and render queue.
  runtime::Runtime& runtime_;

 private:
  // Either form above, over the runtime it works with.
  headtarget(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera, bool occluderHead);

  std::shared_ptr<StickerElement> Build(ElementKind kind, bool version3, const value::Value& input,
                                        ParseParameters& parameters, bool& ok);
  void Append(const std::shared_ptr<StickerElement>& element);
  bool ParseSounds(const value::Value& soundParts, bool version3, ParseParameters& parameters);
  void ParseParticles(const value::Value& particleList, bool version3, ParseParameters& parameters);
  void ParseHairColor(const value::Value& record, ParseParameters& parameters);
  std::shared_ptr<StickerElement> Wrapped(const std::shared_ptr<StickerElement>& element,
                                          std::string_view name);

  std::shared_ptr<render::TransNode> root_;
};

}  // namespace glimmora::sticker
