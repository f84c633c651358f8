#pragma once
// GiftManager ("assets/script/gifteffect/giftmanager"): the gifts the gift player has loaded, one gift
// scene (gift_scene.h) per gift under its handle, which is also the gift's draw sequence (a gift added
// later draws above those before it). One object per runtime, which scripts `require` as a module.
//
//   Initialize()              baseSequence 1000 (the next gift gets 1001), a new empty list; what the
//                             old list held is not released
//   AddGift(description)      loads one gift from its JSON description (below); its handle or -1
//   ReleaseGift(handle)       a listed gift released, unlisted, "GiftManager:ReleaseGift handle is: "
//                             + handle (warning); true whether or not a gift had it
//   ReleaseAllGift()          ReleaseGift of every listed handle, then a new empty list
//   GetGift(handle)           the gift scene, or nothing
//   Update(def)               every listed gift scene's frame (called on the scene itself, once a frame)
//   SetOutputTarget(target), ZoomGift(zoom), RotateGift(x, y), ResetGift(), StartCapture()
//                             the gift scenes' operation of that name on every listed gift
//   SetAttribute(name, text), PlayGift(), PreviewGift()
//                             asked of the gifts one after the other while every answer so far was
//                             true: the first false is the answer; none, or all true: true
//   PlayGiftWithHandle(handle)  that gift's PlayGift, true when no gift has the handle
//   OnRecordStart()           nothing
// Apart from the frame, the gifts are asked through their operations by name, as scripts call them.
//
// The load of AddGift(description):
//   1. no file at the path: "scene file do not exist!!!" (error), -1, nothing more;
//   2. the description read (LaodJsonFile; a file that is not JSON is logged by the reader);
//   3. with `scene`, and a gift folder (the path up to its last "/", whose last component is a file
//      name with an extension; none: an error, -1, no handle used): the folder + "/" becomes gift:
//      (until the next AddGift) and a package folder; baseSequence + 1 is the handle; a new gift scene
//      of that sequence; its LoadConfig(scene) and, only when that succeeded,
//      LoadAttributeConfig(folder + "/custom_gift_config.json"); HideAvatar whatever they answered;
//      listed when both answered true. A gift whose scene loaded but whose configuration did not is
//      released at once, so its blueprints and engine scene do not outlive the failed load; its
//      handle stays used;
//   4. "GiftManager:AddGift handle is: " + the answer (warning), -1 included.
// The `scene` path is one of the gift package's files: a path with one of the runtime's prefixes
// (gift: among them) is taken as it stands; any other is relative to the gift's folder, and an
// absolute one or one that climbs out with ".." is refused by the file service (one error naming it,
// nothing read): the gift fails as a bundle that does not load.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime_fwd.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::pages::gift {

class GiftScene;

inline constexpr const char* kGiftManagerModule = "assets/script/gifteffect/giftmanager";
inline constexpr const char* kCustomGiftConfigFile = "custom_gift_config.json";

class GiftManager final : public value::Table {
 public:
  static constexpr std::int64_t kFirstSequence = 1000;

  explicit GiftManager(runtime::Runtime& runtime) : runtime_(runtime) {}

  void Initialize();
  void Update(double frameTime);
  void SetOutputTarget(const value::Value& target);
  std::int64_t AddGift(const std::string& path);
  bool ReleaseGift(std::int64_t handle);
  void ReleaseAllGift();
  value::Value GetGift(std::int64_t handle) const;
  bool SetAttribute(const std::string& name, const std::string& text);
  bool PlayGift();
  bool PreviewGift();
  bool PlayGiftWithHandle(std::int64_t handle);
  void ZoomGift(double zoom);
  void RotateGift(double x, double y);
  void ResetGift();
  void StartCapture();
  void OnRecordStart() {}

  std::int64_t BaseSequence() const { return baseSequence_; }
  std::size_t GiftCount() const { return gifts_->count(); }

  bool GetBound(std::string_view name, value::Value& out) const override;

  // The gift folder of a description's path: the path up to its last "/", when its last component
  // is a file name with an extension (a dot followed by letters or digits).
  static std::optional<std::string> GiftFolder(std::string_view path);

 private:
  // The listed gifts' operation with the arguments, on each gift in turn.
  void ForEach(std::string_view operation, const value::Values& args = {}) const;
  // The combined answer: asked while every answer so far was true.
  bool AskAll(std::string_view operation, const value::Values& args = {}) const;
  // The full path of the description's `scene`, or nothing when the file service refused it.
  std::optional<std::string> ScenePath(const std::string& folder, const std::string& scene) const;

  runtime::Runtime& runtime_;
  std::int64_t baseSequence_ = kFirstSequence;
  value::TablePtr gifts_ = value::Table::Make();               // handle -> gift scene
  std::map<std::int64_t, std::shared_ptr<GiftScene>> scenes_;  // the same gifts, typed, for the frame
  std::vector<std::shared_ptr<GiftScene>> frameGifts_;         // the gifts an Update goes through
  bool updating_ = false;  // an Update runs (one nested in it takes its own list)
};

// Provides the manager and registers its module (at install).
void InstallGiftManager(runtime::Runtime& runtime);

}  // namespace glimmora::pages::gift
