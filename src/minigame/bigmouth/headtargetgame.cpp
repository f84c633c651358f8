/*
 * Turns the game config into a mouth crop and keeps that crop in two places: the render queue,
 * which it enters at parse time, and the element list, through which the update, visibility and
 * release loops reach it. The immortal target reuses the same list and release but passes the
 * container tag to the base constructor and holds a transform node.
 */
#include "minigame/bigmouth/headtargetgame.h"

#include "minigame/bigmouth/facecropmouth.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::minigame::bigmouth {

headtargetgame::headtargetgame(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : headtarget(runtime, std::move(camera)) {}

headtargetgame::headtargetgame(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera,
                               SharedContainerTag tag)
    : headtarget(runtime, std::move(camera), tag) {}

bool headtargetgame::ParseConfig(const value::TablePtr& config, sticker::ParseParameters& parameters) {
  if (config) {
    if (const value::Value bigmouth = config->rawget("bigmouth"); !bigmouth.isNil()) {
      auto crop = std::make_shared<facecropmouth>(runtime_, maincamera);
      // The crop reads its parameters before it is queued and listed, so neither place receives an
      // unparsed crop.
      crop->ParseConfig(bigmouth, parameters);
      runtime_.Get<render::RenderQueue>().Queue("Sticker", crop);
      assets.push_back(crop);
    }
  }
  isshow = false;
  return true;
}

void headtargetgame::ReleaseResource() {
  for (const auto& element : assets) element->ReleaseResource();
  // A target without an occluder head, or one already released, has a null head and skips this.
  if (head) head->Destroy();
  head.reset();
}

immortalgame::immortalgame(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : headtargetgame(runtime, std::move(camera), SharedContainerTag{}),
      headtrans(std::make_shared<render::TransNode>()) {}

void immortalgame::SetShow(bool show) {
  isshow = show;
  for (const auto& element : assets) element->SetShow(show);
}

void immortalgame::Update(double timespan, const sticker::HeadState& state) {
  for (const auto& element : assets) element->Update(timespan, state);
}

void immortalgame::ReleaseResource() {
  if (headtrans) headtrans->Destroy();
  headtargetgame::ReleaseResource();
}

}  // namespace glimmora::minigame::bigmouth
