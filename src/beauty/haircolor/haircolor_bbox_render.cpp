/*
 * Builds an off-screen pass that draws one textured quad into its own colour image. The
 * constructor makes the target, camera, streams and render resource, and sets initialized last;
 * PreUpdate, Update and SetParameter depend on that flag. In a frame PreUpdate comes first and
 * hides the quad, then Update shows it and rewrites its positions and texture coordinates, so a
 * frame without Update leaves it hidden. Clear takes the node out of the scene and returns the
 * object to the uninitialized state.
 */
#include "beauty/haircolor/haircolor_bbox_render.h"

#include <utility>
#include <vector>

#include "beauty/corner_quad.h"
#include "beauty/haircolor/hair_box_geometry.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::beauty {
namespace {

constexpr int kVertices = 4;

}  // namespace

tamrixcore::LayerMask HairColorLayer(std::string_view name) {
  // The 1 is widened to the mask type before the shift, as a plain 32-bit int cannot be shifted by
  // 57.
  if (name == "hair_bbox_layer") return tamrixcore::LayerMask{1} << 57;
  return tamrixcore::MC_MASK_DEFAULT_LAYER;
}

HairColorBboxRender::HairColorBboxRender(const tamrixcore::ScenePtr& scene_, int render_sequence,
                                         std::string_view mask_layer, const std::string& material_path,
                                         double width, double height, const corelib::IFileSystem& files)
    : scene(scene_), frame_width(width), frame_height(height) {
  // On this path node stays null and initialized false, so PreUpdate and Update just log and Clear
  // returns at once.
  if (!scene) {
    core::ERROR("[HairColorBboxRender] no scene to create the hair box pass in");
    return;
  }
  const tamrixcore::LayerMask layer = HairColorLayer(mask_layer);
  node = scene->CreateNode(tamrixcore::CT_NODE);
  node->SetName("HairColorBboxRender");
  render =
      std::dynamic_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  camera =
      std::dynamic_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
  // The target comes first because MakeCamera attaches it, and the streams have to exist before
  // the mesh metadata below takes them.
  MakeTarget();
  MakeCamera(render_sequence, layer);
  MakeStreams();
  // A path that the file system cannot resolve is used as it was given.
  const std::string resolved = files.PathAssembly(material_path).value_or(material_path);
  core::ERROR("material path: " + resolved);
  node->SetLayer(layer);
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(resolved));
  render->PushMetadata(std::make_shared<tamrixcore::RenderObjectMeshMetadata>(
      tamrixcore::RM_TRIANGLES, vertexstream, tamrixcore::MU_DYNAMIC, indexstream, tamrixcore::MU_STATIC));
  render->CreateResource();
  render->SetSequence(render_sequence);
  // The quad's positions are clip-space points: no camera box to cull them against.
  render->EraseRenderProperty(tamrixcore::RP_CULL);
  if (core::Flags().editor) {
    camera->SetResourceType(render_sequence);
    render->SetResourceType(render_sequence);
  }
  initialized = true;
}

HairColorBboxRender::~HairColorBboxRender() = default;

void HairColorBboxRender::MakeTarget() {
  const maths::vector2 size(static_cast<float>(frame_width), static_cast<float>(frame_height));
  render_target = std::make_shared<tamrixcore::RenderTargetEntity>();
  render_target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y),
      size));
  render_target->PushMetadata(std::make_shared<tamrixcore::ColorRenderBufferMetadata>(size));
  render_target->PushMetadata(std::make_shared<tamrixcore::DepthRenderBufferMetadata>(size, 24, 8));
  render_target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  if (!render_target->CreateResource())
    core::ERROR("[HairColorBboxRender] the hair box target could not be made");
  image_gpu = render_target->GetAttachment(tamrixcore::TA_COLOR_0);
}

void HairColorBboxRender::MakeCamera(int render_sequence, tamrixcore::LayerMask layer) {
  camera->SetSequenceCulling(true);
  // The mask is emptied before the pass's layer is added, so no layer set earlier stays in the
  // camera's view.
  camera->SetLayerMaskNothing();
  camera->AddLayerMask(layer);
  camera->Activate();
  camera->SetSequence(render_sequence);
  camera->SetClearColor(maths::Color{0, 0, 0, 0});
  camera->FixedResolution({static_cast<float>(frame_width), static_cast<float>(frame_height)});
  // The colour attachment of this target is the image that GetResultImage hands out.
  camera->AttachRenderTarget(render_target);
}

void HairColorBboxRender::MakeStreams() {
  CornerQuad quad = MakeCornerQuad({}, kVertices);  // at the origin until the box places it
  vertexstream = std::move(quad.vertices);
  indexstream = std::move(quad.indices);
}

// The flag starts as true, so a first call with true changes nothing while a first call with false
// reaches the render. It is stored before the render check and so changes even without a render.
void HairColorBboxRender::SetShow(bool is_show) {
  if (is_show == isshow) return;
  isshow = is_show;
  if (!render) return;
  if (is_show)
    render->SetRenderProperty(tamrixcore::RP_SHOW);
  else
    render->EraseRenderProperty(tamrixcore::RP_SHOW);
}

void HairColorBboxRender::PreUpdate(int sequence) {
  if (!initialized) {
    core::LOG("[HairColorBboxRender] preUpdate fail");
    return;
  }
  // The camera was set up with sequence culling, so it and the quad have to carry the same
  // sequence.
  camera->SetSequence(sequence);
  render->SetSequence(sequence);
  SetShow(false);
}

bool HairColorBboxRender::Update(const maths::vector2& mask_size, const maths::vector4& bbox, double roll,
                                 double scale, const maths::vector2& uv) {
  if (!initialized) {
    core::LOG("[HairColorBboxRender] update fail");
    return false;
  }
  SetShow(true);
  const haircolor::BoxCorners turned =
      haircolor::calculateRotateBbox(haircolor::AxisAlignedCorners(bbox), roll);
  const haircolor::TextureWindow window = haircolor::WindowOf(scale, uv);
  std::vector<float> positions;
  for (const maths::vector2& corner :
       {turned.left_top, turned.left_bottom, turned.right_top, turned.right_bottom}) {
    // Dividing by the mask size makes the result independent of the target's size: in a 100 by 100
    // mask the pixel (25, 25) becomes (-0.5, 0.5), whatever resolution the pass renders at.
    const maths::vector2 p = haircolor::convertVector(corner, mask_size);
    positions.insert(positions.end(), {p.x, p.y, 0.0f, 1.0f});
  }
  // The pairs follow the corner order of the loop above: left top, left bottom, right top, right
  // bottom. Changing one order without the other would twist the texture on the quad.
  const std::vector<float> coordinates = {window.left,  window.top, window.left,  window.bottom,
                                          window.right, window.top, window.right, window.bottom};
  vertexstream->ChangeVertexDataArray(tamrixcore::ATTRIBUTE_POSITION, 1, 4, positions);
  vertexstream->ChangeVertexDataArray(tamrixcore::ATTRIBUTE_COORDNATE0, 1, 2, coordinates);
  vertexstream->SetReflushInterval(1, kVertices);
  render->ChangeVertexBuffer(vertexstream);
  return true;
}

void HairColorBboxRender::SetParameter(std::string_view key, const std::optional<value::Value>& value) {
  if (key.empty() || !value || value->isNil()) {
    core::LOG("[HairColorBboxRender] SetParameter nil " + std::string(key));
    return;
  }
  // Before construction has succeeded, or after Clear, a valid value is dropped without a log
  // line.
  if (initialized && render) render->SetParameter(key, *value);
}

void HairColorBboxRender::Clear() {
  if (!node) return;
  // The scene is asked to delete the node while both pointers are still held; a node that has
  // already been released is not deleted again.
  if (scene && !node->isReleased()) scene->DeleteNode(node);
  camera.reset();
  vertexstream.reset();
  indexstream.reset();
  render.reset();
  render_target.reset();
  image_gpu.reset();
  node.reset();
  scene.reset();
  initialized = false;
}

}  // namespace glimmora::beauty
