/*
 * Builds and updates the vertices that the face-cover overlays draw. The constructor converts the
 * added head-model points, InitVertices pushes the start vertices with their texture coordinates,
 * and each frame the added points are projected and WritePositions replaces the positions.
 * Vertices keep one order throughout: template points first, then added points.
 */
#include "sticker/facemesh/face_mesh.h"

#include "sticker/template/facedefined.h"

namespace glimmora::sticker {
namespace {
using namespace tamrixcore;
namespace fd = facedefined;

// The component counts 4, 2 and 2 must match the arrays that InitVertices pushes for each
// attribute.
void DeclareAttributes(VertexStream& stream, std::size_t vertices) {
  stream.SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 4);
  stream.SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2);
  stream.SetVertexType(ATTRIBUTE_COORDNATE2, DT_FLOAT, DT_HALF_FLOAT, 2);
  stream.ReserveBuffer(vertices);
}

}  // namespace

// The list holds x and y in turn. Asking past its end yields fewer points: with 10 numbers, first
// 3 and count 4, just points 3 and 4 are returned.
std::vector<maths::vector2> OffsetTemplatePoints(std::span<const double> list, std::size_t first,
                                                 std::size_t count) {
  std::vector<maths::vector2> points;
  points.reserve(count);
  for (std::size_t k = first; k < first + count && 2 * k + 1 < list.size(); ++k) {
    const fd::Point p = fd::PointAt(list, k);
    points.emplace_back(static_cast<float>(p.x + fd::faceTexPointsOffset.x),
                        static_cast<float>(p.y + fd::faceTexPointsOffset.y));
  }
  return points;
}

FaceMesh::FaceMesh(std::shared_ptr<render::CameraNode> camera, std::span<const double> ptAddXY,
                   std::span<const double> ptAddZ, std::size_t vertexCount)
    : maincamera(std::move(camera)),
      vertexstream(std::make_shared<VertexStream>()),
      vertexCount_(vertexCount) {
  SetShow(false);
  DeclareAttributes(*vertexstream, vertexCount);
  for (std::size_t k = 0; 2 * k + 1 < ptAddXY.size(); ++k) {
    const fd::Point p = fd::PointAt(ptAddXY, k);
    facePtAdd.emplace_back(static_cast<float>(p.x * fd::ModelToWorldVal),
                           static_cast<float>(p.y * fd::ModelToWorldVal));
    // Depths are stored unscaled, and a point without one gets 0.
    facePtAddZ.push_back(k < ptAddZ.size() ? static_cast<float>(ptAddZ[k]) : 0.0f);
  }
}

void FaceMesh::InitVertices(const std::vector<maths::vector2>& offsetTemplatePoints) {
  const fd::Size canvas = fd::Template().cavasSize;
  faceTexPri.clear();
  for (const maths::vector2& p : offsetTemplatePoints)
    faceTexPri.emplace_back(static_cast<float>(p.x / canvas.width), static_cast<float>(p.y / canvas.height));
  for (const maths::vector2& p : facePtAdd) {
    // Undoes the constructor's scaling to get back to canvas units around faceCenter. Model y
    // points up and canvas y down, hence the subtraction: a point 100 above a centre at y 600 lies
    // at canvas y 500.
    const double x = p.x / fd::ModelToWorldVal, y = p.y / fd::ModelToWorldVal;
    faceTexPri.emplace_back(static_cast<float>((x + fd::faceCenter.x) / canvas.width),
                            static_cast<float>((fd::faceCenter.y - y) / canvas.height));
  }
  for (const maths::vector2& t : faceTexPri) {
    vertexstream->PushVertexData(ATTRIBUTE_COORDNATE2, std::vector<float>{t.x, t.y});
    // WritePositions replaces just x and y, so the z of 0 and w of 1 set here stay in place.
    vertexstream->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{0, 0, 0, 1});
    vertexstream->PushVertexData(ATTRIBUTE_COORDNATE0, std::vector<float>{0, 0});
  }
}

bool FaceMesh::ParseConfig(const value::Value& /*config*/, const ParseParameters& /*pripara*/) {
  SetLocalPosition(0, 0, 0);
  return true;
}

void FaceMesh::Update(double span, const HeadState& head) {
  timespan = span;
  face = head.face;
  action = head.action;
  Process();
}

// Projects the added points through the camera and divides by w, so a result of x 2 and w 4
// becomes 0.5. The scale widens x and y but not depth. Without a camera the view-projection is the
// identity, and a w of 0 counts as 1 to avoid dividing by zero.
void FaceMesh::Project(double scale, Projection& into) const {
  const maths::Matrix44 viewProj = maincamera ? maincamera->GetViewProj() : maths::Matrix44(1.0f);
  const maths::Matrix44 m = viewProj * GetWorldTransform();
  into.points.resize(facePtAdd.size());
  into.depths.resize(facePtAdd.size());
  for (std::size_t i = 0; i < facePtAdd.size(); ++i) {
    const maths::vector4 p =
        m * maths::vector4(static_cast<float>(facePtAdd[i].x * scale),
                           static_cast<float>(facePtAdd[i].y * scale), facePtAddZ[i], 1.0f);
    const float w = p.w != 0.0f ? p.w : 1.0f;
    into.points[i] = maths::vector2(p.x / w, p.y / w);
    into.depths[i] = p.z / w;
  }
}

// The two flags are independent, so both projections can be computed in one frame; one whose flag
// is off keeps its earlier values.
void FaceMesh::_CaculatePrj() {
  if (isFullFace) Project(kFullFaceScale, facePtAddPrj);
  if (isNotFullFace) Project(1.0, facePtAddPrjOrg);
}

const FaceMesh::Projection& FaceMesh::GetAddedFaceCoods(bool fullFace) const {
  return fullFace ? facePtAddPrj : facePtAddPrjOrg;
}

// Expects as many coords as InitVertices had template points, since their count decides where the
// added points go. Vertex indices start at 1: with 100 coords the added points begin at vertex
// 101. The overlays' buffer changes when the stream is next uploaded.
void FaceMesh::WritePositions(std::span<const maths::vector2> coords) {
  scratch_.clear();
  for (const maths::vector2& p : coords) scratch_.insert(scratch_.end(), {p.x, p.y});
  vertexstream->ChangeVertexDataArray(ATTRIBUTE_POSITION, 1, 2, scratch_);
  const Projection& added = GetAddedFaceCoods(isFullFace);
  if (added.points.empty()) return;  // not computed: the head-model vertices stay where they are
  scratch_.clear();
  for (const maths::vector2& p : added.points) scratch_.insert(scratch_.end(), {p.x, p.y});
  vertexstream->ChangeVertexDataArray(ATTRIBUTE_POSITION, static_cast<std::int64_t>(coords.size()) + 1, 2,
                                      scratch_);
}

}  // namespace glimmora::sticker
