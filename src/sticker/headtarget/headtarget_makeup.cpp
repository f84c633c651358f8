// The makeup operations of a head target: one makeup overlay manager per makeup type.
#include <algorithm>

#include "core/logging.h"
#include "runtime/runtime.h"
#include "sticker/headtarget/config_keys.h"
#include "sticker/headtarget/headtarget.h"

namespace glimmora::sticker {

// A null config answers true and changes nothing. A config without `faceMorph` builds no overlay,
// but still updates `version` and hides the container. A repeated `makeuptype` appends a second
// overlay beside the first.
bool headtarget::ParseMakeupConfig(const value::TablePtr& config, ParseParameters& parameters,
                                   std::int64_t makeuptype, bool isallpoint, double defaultstrength) {
  if (!config) return true;
  if (config->has("showHead")) showHead = IsTruthy(config->rawget("showHead"));
  WriteHeadFields(parameters);
  bool result = true;
  if (config->has("faceMorph")) {
    const ManagerRequest request{ElementKind::Makeup, IsVersion3(config->rawget("version")),
                                 maincamera,          std::nullopt,
                                 makeuptype,          isallpoint};
    std::shared_ptr<StickerElement> makeup = runtime_.Get<ElementManagers>().Make(request);
    result = makeup->ParseConfig(value::Value(config), parameters);
    if (!result) core::LOG("Parsing Makeup Failed!");
    // Attached and stored even after a failed parse, so ReleaseMakeup can still find this overlay
    // by its type.
    makeup->SetRootNode(RootNode());
    makeup->SetMakeupStrength(defaultstrength);
    assets.push_back(makeup);
  }
  version = config->rawget("version");
  // SetShow acts on changes only, so without this reset a container already shown would skip the
  // new overlay.
  isshow = false;
  return result;
}

void headtarget::SetMakeupStrength(double strength, std::int64_t makeuptype) {
  // Elements that are no makeup answer nullopt, which equals no type, so they are passed over.
  for (const auto& element : assets)
    if (element->GetMakeuptype() == makeuptype) element->SetMakeupStrength(strength);
}

StickerElement* headtarget::GetMakeupObj(std::int64_t makeuptype) {
  for (const auto& element : assets)
    if (element->GetMakeuptype() == makeuptype) return element.get();
  return nullptr;
}

void headtarget::ReleaseMakeup(std::int64_t makeuptype) {
  // Matches leave `assets` before their release; this list keeps them alive until ReleaseResource
  // has run.
  std::vector<std::shared_ptr<StickerElement>> released;
  std::erase_if(assets, [&](const std::shared_ptr<StickerElement>& element) {
    if (element->GetMakeuptype() != makeuptype) return false;
    released.push_back(element);
    return true;
  });
  for (const auto& element : released) element->ReleaseResource();
  // `showHead` outlives the overlay whose config set it until `assets` is empty.
  if (assets.empty()) {
    isshow = false;
    showHead = true;
  }
}

}  // namespace glimmora::sticker
