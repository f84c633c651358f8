/*
 * Shows a photo on a quad whose material gets a colour texture, a depth texture and a view
 * position, and moves that position with the finger. The constructor only binds the operations;
 * Initialize builds the scene and then asks the framework for touches, which come back through
 * OnTouch to SetViewPosition.
 */
#include "pages/demos/parallax_demo.h"

#include <cstdint>
#include <optional>
#include <string>

#include "core/logging.h"
#include "pages/shell/debug_bracket.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/shell/touch_handler.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/shader_entity.h"
#include "platform/tamrixcore/touch_info.h"
#include "runtime/runtime.h"

namespace glimmora::pages::demos {
namespace {

using shell::DebugBracket;

tamrixcore::TexturePtr MakeTexture(const char* path, tamrixcore::TextureFilter filter) {
  using namespace tamrixcore;
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureFileMetadata>(TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_EDGE,
                                                              TW_CLAMP_TO_EDGE, filter, filter, path));
  // The job type is set before CreateResource, which starts the loading it applies to.
  texture->SetJobType(JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

}  // namespace

ParallaxDemo::ParallaxDemo(runtime::Runtime& runtime) : PageEntry(kParallax), runtime_(runtime) {
  Bind("Initialize", [this]() { Initialize(); });
  Bind(shell::kOnTouch,
       shell::TouchHandler("parallax: ", [this](const tamrixcore::TouchInfo& touch) { OnTouch(touch); }));
  // Binds the camera member by reference while it is still null, so a later call sees the camera
  // that Initialize has made by then.
  Bind("AttachRenderTarget", screen.AttachOperation("parallax", runtime_, camera));
}

ParallaxDemo::~ParallaxDemo() {
  // Both are null if Initialize never ran.
  if (quad) quad->Destroy();
  if (camera) camera->Destroy();
}

void ParallaxDemo::Initialize() {
  DebugBracket hooks;
  camera = std::make_shared<render::CameraNode>();
  camera->CreatePerspectiveProjection(1, 1000);
  camera->LookAt({0, 0, 2.5f}, {0, 0, 0}, {0, 1, 0});
  // Takes up a host target attached before the camera existed; without one this does nothing.
  screen.DrawInto(*camera);
  camera->Activate();
  colour = MakeTexture(kColour, tamrixcore::TF_LINEAR);
  // Nearest filtering keeps stored depths unmixed, where linear filtering would blend near and far
  // across an edge.
  depth = MakeTexture(kDepth, tamrixcore::TF_NEAREST);

  tamrixcore::IMaterialSystem& materials = runtime_.Get<tamrixcore::Engine>().GetMaterialSystem();
  tamrixcore::ShaderEntity& vocabulary = runtime_.Get<tamrixcore::ShaderEntity>();
  const int diffuseSlot = materials.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  // One slot under two names: "TEXTURE_HEIGHT" in the material system, "TEXTURE_DEPTH" in the
  // vocabulary.
  const int depthSlot = materials.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_HEIGHT");
  const int viewDirection = materials.NewParameterSlot(tamrixcore::INTERNAL, "VIEW_DIR");
  viewSlot_ = materials.NewParameterSlot(tamrixcore::UNIFORM, "UNI_VIEW_POS");
  vocabulary.Publish("TEXTURE_DIFFUSE", diffuseSlot);
  vocabulary.Publish("TEXTURE_DEPTH", depthSlot);
  vocabulary.Publish("WORLDSPACE_VIEWDIRECTION", viewDirection);
  vocabulary.Publish("UNI_VIEW_POS", viewSlot_);

  quad = std::make_shared<render::QuadNode>();
  quad->SetShow(true);
  quad->CreateResource(kMaterial, true);
  quad->SetParameter(diffuseSlot, value::Value(colour));
  quad->SetParameter(depthSlot, value::Value(depth));
  viewDistance = kViewDistance;
  SetViewPosition({0, 0, viewDistance});
  quad->SetSequence(0);
  // Widens the quad to about 2.71 times its own width and leaves its height alone.
  quad->SetLocalScale(638.0f / 235.0f, 1, 1);
  // Registered last, so the quad, the slot and viewDistance are set before a touch can use them.
  runtime_.Get<tamrixcore::Engine>().GetFramework().AddTouchCallback(Agent(), shell::kOnTouch);
}

// The position is kept even without a quad, but Initialize overwrites it with the centred one.
void ParallaxDemo::SetViewPosition(const maths::vector3& position) {
  viewPosition = position;
  if (quad) quad->SetParameter(viewSlot_, value::Value(position));
}

void ParallaxDemo::OnTouch(const tamrixcore::TouchInfo& touch) {
  DebugBracket hooks;
  const std::optional<maths::vector2> point = touch.GetTouchPoint(1);
  const std::optional<tamrixcore::TouchInfo::TouchType> type = touch.GetTouchType(1);
  if (!point || !type) return;
  if (*type == tamrixcore::TouchInfo::TT_PRESS) {
    // The origin for the moves that follow; a move before any press is ignored.
    pressed = *point;
  } else if (*type == tamrixcore::TouchInfo::TT_MOVE && pressed) {
    // Measured from the press, not from the last move, so steps do not add up: a finger back at
    // its starting point centres the view again, and a new drag starts from the centre too. The
    // distance along z stays fixed.
    const maths::vector2 offset = *point - *pressed;
    SetViewPosition({offset.x * kDragScale, offset.y * kDragScale, viewDistance});
  }
}

}  // namespace glimmora::pages::demos
