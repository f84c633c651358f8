/*
 * Builds the mouth mesh from a fixed layout, then moves its vertices onto the detected faces at
 * each update. The constructor picks the platform and the layout, and the later steps read both
 * without changing them. Parameters are set before the mesh is built, and BuildsOnStart decides
 * whether the build falls in _OnStart or in the first _OnUpdate. After that an update sets the
 * detector switch and passes the render to MoveVertices, which shows or hides it.
 */
#include "beauty/voderiza/voderiza_layer.h"

#include <vector>

#include "beauty/voderiza/voderiza_members.h"
#include "beauty/voderiza/voderiza_platform.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"
#include "platform/imageutility/image_utility.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::beauty {

// mesh_ is made from phone_, so phone_ must stay declared before it in the class: members are
// initialised in declaration order, whatever the order of this list.
VoderizaLayer::VoderizaLayer(runtime::Runtime& runtime)
    : runtime_(runtime),
      judge_(voderiza::MakeFaceJudge()),
      phone_(voderiza::IsPhone()),
      mesh_(voderiza::MouthMeshFor(phone_)) {
  if (!phone_) voderiza::InstallFaceDetector(runtime_, judgeOwner_, judge_);
  rawset("FaceDetection", value::Bool(true));
  rawset("Opacity", value::Num(1.0));
}

tamrixcore::RenderPtr VoderizaLayer::Render() const {
  return voderiza::NodeRender(*this);
}

double VoderizaLayer::Opacity() const {
  return voderiza::NumberMember(*this, "Opacity", 1.0);
}

// The index stream takes the triangles of all the faces whatever count is, so count must not be
// below VertexCount(). With 96 on desktops, the third face's triangles would point past the last
// vertex.
bool VoderizaLayer::ChangeDataOnce(std::int64_t count) {
  const tamrixcore::RenderPtr render = Render();
  if (!render) return false;
  // 16-bit indices are enough: the larger layout has 276 vertices, far below the 65536 they can
  // address.
  auto indices = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
  indices->ReserveBuffer(mesh_.triangles.size());
  for (std::uint32_t index : mesh_.triangles) indices->PushIndicesData(index);
  auto vertices = std::make_shared<tamrixcore::VertexStream>();
  vertices->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  vertices->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE1, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  vertices->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 4);
  // A negative count becomes 0 here; cast directly, it would wrap to a huge size.
  const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
  vertices->ReserveBuffer(wanted);
  for (std::size_t v = 0; v < wanted; ++v) {
    const maths::vector2 uv = v < mesh_.texcoords.size() ? mesh_.texcoords[v] : maths::vector2(0.0f);
    vertices->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, std::vector<float>{uv.x, uv.y});
    vertices->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE1, std::vector<float>{0.0f, 0.0f});
    vertices->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f});
  }
  render->SetRenderMode(tamrixcore::RM_TRIANGLES);
  render->ChangeVertexBuffer(vertices);
  render->ChangeIndexBuffer(indices);
  SetOnceTextures(render);
  ++builds_;
  return true;
}

// The switch belongs to the Face type in the runtime's registry, not to this layer, so the layers
// of one runtime all set the same one.
void VoderizaLayer::SwitchFace(bool on) {
  constexpr std::int64_t kFace = detection_defined::detectType::Face;
  if (phone_ && !runtime_.Get<detection::faceseg>().Find(kFace)) return;
  voderiza::SwitchFaceDetector(runtime_, on);
}

void VoderizaLayer::_OnStart() {
  if (!BuildsOnStart()) return;
  UpdateParameters();
  ChangeDataOnce(VertexCount());
}

void VoderizaLayer::_OnUpdate(double /*frameTime*/) {
  UpdateParameters();
  // The build is tried on the first update alone, since updated_ is set next whatever
  // ChangeDataOnce returned.
  if (!updated_ && !BuildsOnStart()) ChangeDataOnce(VertexCount());
  updated_ = true;
  SwitchFace(voderiza::BoolMember(*this, "FaceDetection", true));
  if (const tamrixcore::RenderPtr render = Render()) MoveVertices(*render);
}

void VoderizaLayer::MoveVertices(tamrixcore::RenderComponent& render) {
  const std::optional<maths::vector2> size = voderiza::LandmarkFrameSize(runtime_);
  if (!size) {
    voderiza::Show(render, false);
    return;
  }
  // Turns pixels into a span of 2, the width of the range -1 to 1: in a frame 800 pixels wide the
  // factor is 0.0025, and 800 * 0.0025 = 2.
  const maths::vector2 scale(2.0f / size->x, 2.0f / size->y);
  detection_sources::basevideodetect& source = runtime_.Get<detection_sources::videodecet>().Source();
  // A source without landmarks gives an empty list, which fails the size test below and so hides
  // the mesh.
  const std::vector<maths::vector2> landmarks =
      source.GetPixelFacekeypointArray().value_or(std::vector<maths::vector2>{});
  if (!phone_) {
    const bool face = landmarks.size() > 1;
    if (face) imageutility::ImageUtility::LipsVertex(render, landmarks, scale);
    voderiza::Show(render, face);
    return;
  }
  const std::vector<maths::vector2> extra =
      source.GetExtraPixelFacekeypointArray().value_or(std::vector<maths::vector2>{});
  const bool face = extra.size() > 1;
  if (face) imageutility::ImageUtility::LipsVertexPhone(render, landmarks, extra, scale);
  voderiza::Show(render, face);
}

void VoderizaLayer::_OnDisable() {
  SwitchFace(false);
}

}  // namespace glimmora::beauty
