/*
 * Builds the scene that puts a render target's colour on the main window. BuildWindowsShell makes
 * the scene, then its camera and quad, then the target, and last joins the two by giving the
 * target's colour to the quad's texture slot. The caller owns the result and deletes the scene.
 */
#include "pages/gift/windows_shell.h"

#include "core/logging.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::pages::gift {
namespace {

constexpr const char* kDiffuseSlot = "TEXTURE_DIFFUSE";

void AddCamera(const tamrixcore::ScenePtr& scene) {
  const tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->SetName(WindowsShell::kCameraName);
  node->CreateComponent(tamrixcore::CT_TRANSFORM);
  const auto camera =
      std::static_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
  // Projection and view are both set before Recalculate, which works from them; the camera is
  // activated only once it is complete.
  camera->CreateRealCameraProjection(0.01f, 20.0f);
  camera->LookAt(maths::vector3(0, 0, 1), maths::vector3(0, 0, -1), maths::vector3(0, 1, 0));
  camera->Recalculate();
  camera->Activate();
}

// Path and mesh are pushed before CreateResource, which builds the render from them. The render is
// returned because its texture does not exist yet: the caller sets it once the target is made.
std::shared_ptr<tamrixcore::RenderComponent> AddQuad(const tamrixcore::ScenePtr& scene) {
  const tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->CreateComponent(tamrixcore::CT_TRANSFORM);
  const auto render =
      std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  const tamrixcore::QuadVertexMetadata quad(/*flip=*/true, /*flat=*/false);
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(
      value::ToText(render::defiend()->rawget("blit_material_forward_path"))));
  render->PushMetadata(std::make_shared<tamrixcore::RenderObjectMeshMetadata>(
      tamrixcore::RM_TRIANGLES, quad.Vertices, tamrixcore::MU_STATIC, quad.Indices, tamrixcore::MU_STATIC));
  render->CreateResource();
  return render;
}

}  // namespace

WindowsShell BuildWindowsShell(runtime::Runtime& runtime) {
  WindowsShell shell;
  shell.scene = runtime.Get<engine::SceneManagerExtension>().CreateScene(WindowsShell::kSceneName);
  // On failure every member stays null, so callers test scene before they use the shell.
  if (!shell.scene) {
    core::ERROR("main_gift: the Windows shell scene cannot be made");
    return shell;
  }
  // Gift scenes draw at their handles, which count up from 1001, so this sequence places the shell
  // behind them in the order.
  shell.scene->SetSequence(WindowsShell::kSequence);
  AddCamera(shell.scene);
  const std::shared_ptr<tamrixcore::RenderComponent> quad = AddQuad(shell.scene);

  tamrixcore::Framework& framework = runtime.Get<tamrixcore::Engine>().GetFramework();
  // One size serves both the colour target and the depth buffer, whose dimensions have to match.
  // It is read once, when the shell is built.
  const maths::vector2 size = framework.GetResolution();
  shell.target = std::make_shared<tamrixcore::RenderTargetEntity>();
  shell.target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, framework.GetViewport(), size));
  shell.depth = std::make_shared<tamrixcore::DepthRenderBufferMetadata>(size, 24, 8);
  shell.target->PushMetadata(shell.depth);
  // The attachment is asked for before CreateResource and can be fetched only after it.
  shell.target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
  shell.target->CreateResource();
  shell.color = shell.target->GetAttachment(tamrixcore::TA_COLOR_0);
  if (quad && shell.color) quad->SetParameter(kDiffuseSlot, value::Value(shell.color));
  return shell;
}

}  // namespace glimmora::pages::gift
