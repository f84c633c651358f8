/*
 * Gives a render component new vertices in three ways: a full-screen quad with chosen texture
 * coordinates, a ready vertex stream, or a quad placed by pixel size. RenderNodes declares the
 * nodes, whose bodies resolve input 1 to a render and change nothing when there is none.
 * SetQuadCoordinates asks KeepsQuad whether to call BuildQuad or rewrite in place, and the
 * kept-source flag set by BuildQuad links one run to the next. PixelQuadCorners computes the
 * corners that SetPixelQuad writes into the render's stream.
 */
#include "blueprint_nodes/tamrixengine/render_nodes.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "blueprint/core/builtin_types.h"
#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_nodes/component_pins.h"
#include "blueprint_nodes/mathfunction/maths_values.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/framework.h"
#include "platform/tamrixcore/metadata.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using tamrixcore::ATTRIBUTE_COORDNATE0;
using tamrixcore::ATTRIBUTE_POSITION;
using tamrixcore::RenderComponent;
using tamrixcore::VertexStream;
using value::Value;

// The buffer reserves, the loops over vertices and the reflush interval all count on this number.
constexpr std::int64_t kQuadVertices = 4;

// Flips v: the sampled bottom-left (0, 0) is stored as (0, 1). Building and rewriting both go
// through here, so the two paths agree.
maths::vector2 Stored(const maths::vector2& sampled) {
  return {sampled.x, 1.0f - sampled.y};
}

// Packs vertex numbers, counted from 0, into a new 16-bit index stream; three in a row make one
// triangle.
std::shared_ptr<tamrixcore::IndicesStream> Indices(std::initializer_list<int> order) {
  auto indices = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
  indices->ReserveBuffer(order.size());
  for (int index : order) indices->PushIndicesData(index);
  return indices;
}

// The render's quad from an earlier run: a kept source whose stream holds the coordinates of at
// least four vertices.
bool KeepsQuad(const RenderComponent& render) {
  // Without the flag the stream is not taken for the quad, even if its layout would fit.
  if (!render.GetKeepSource()) return false;
  const tamrixcore::VertexStreamPtr stream = render.GetVertexStream();
  const VertexStream::Attribute* coordinates = stream ? stream->Find(ATTRIBUTE_COORDNATE0) : nullptr;
  // Two components are required because the rewrite stores (u, v) pairs, and four vertices because
  // it addresses vertices 1 to 4.
  return coordinates && coordinates->components == 2 &&
         coordinates->vertexCount() >= static_cast<std::size_t>(kQuadVertices);
}

// Declares both attributes before the first push, then fills each with four vertices in the same
// corner order, so that a position and the coordinates at the same place belong to one vertex.
void BuildQuad(RenderComponent& render, const QuadCoordinates& coordinates) {
  auto stream = std::make_shared<VertexStream>();
  stream->SetVertexType(ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_HALF_FLOAT, 4);
  stream->SetVertexType(ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_HALF_FLOAT, 2);
  stream->ReserveBuffer(kQuadVertices);
  // Left-bottom, left-top, right-bottom, right-top.
  for (const maths::vector4& p : {maths::vector4(-1, -1, 0, 1), maths::vector4(-1, 1, 0, 1),
                                  maths::vector4(1, -1, 0, 1), maths::vector4(1, 1, 0, 1)})
    stream->PushVertexData(ATTRIBUTE_POSITION, Value(p));
  for (const maths::vector2& uv : coordinates)
    stream->PushVertexData(ATTRIBUTE_COORDNATE0, Value(Stored(uv)));
  // Triangles 0, 3, 1 and 0, 2, 3 share the diagonal from bottom-left to top-right, and both run
  // counter-clockwise with y upward.
  render.ChangeRenderObjectEntity(std::make_shared<tamrixcore::RenderObjectMeshMetadata>(
      tamrixcore::RM_TRIANGLES, stream, tamrixcore::MU_DYNAMIC, Indices({0, 3, 1, 0, 2, 3}),
      tamrixcore::MU_DYNAMIC));
  // Lets KeepsQuad accept this render on the next run; without it each run would build a new mesh.
  render.SetKeepSource(true);
}

// Leaves an attribute that is already declared as it is, so a caller must read the component count
// back from the stream and not assume `components`.
void Declare(VertexStream& stream, tamrixcore::VertexAttribute attribute, int components) {
  if (!stream.Find(attribute))
    stream.SetVertexType(attribute, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, components);
}

// A nil target or a value that holds no vertex stream is logged and leaves the render untouched.
// Otherwise the stream is handed over as it came, with no check of its attributes.
void SetVertex(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  const Value& target = InputAt(args, 1);
  const Value& vertex = InputAt(args, 2);
  auto stream = vertex.asHandleOf<VertexStream>();
  if (target.isNil() || !stream) {
    core::WARNING("SetVertex: Invalid args: " + value::ToText(target) + " " + value::ToText(vertex));
    return;
  }
  if (auto render =
          ComponentOnPin<RenderComponent>(node, target, "target", tamrixcore::CT_RENDER, "RenderComponent"))
    render->ChangeVertexBuffer(stream);
}

}  // namespace

void SetQuadCoordinates(RenderComponent& render, const QuadCoordinates& coordinates) {
  if (!KeepsQuad(render)) return BuildQuad(render, coordinates);
  const tamrixcore::VertexStreamPtr stream = render.GetVertexStream();
  // Looked up once, so that the loop can address the attribute by index.
  const int index = stream->GetAttributeIndex(ATTRIBUTE_COORDNATE0);
  // The stream counts vertices from 1 and the array from 0, so vertex 1 takes coordinates[0].
  for (std::int64_t vertex = 1; vertex <= kQuadVertices; ++vertex)
    stream->ChangeVertexDataWithAttributeFast(
        index, vertex, Value(Stored(coordinates[static_cast<std::size_t>(vertex - 1)])));
  // Names vertices 1 to 4, the ones just rewritten, before the stream goes back to the render.
  stream->SetReflushInterval(1, kQuadVertices);
  render.ChangeVertexBuffer(stream);
}

// Turns pixels into fractions of the screen, then maps 0..1 to -1..1. Position (0.25, 0.75) and
// size 100 x 50 on a 400 x 200 screen give w = h = 0.25, so left is -0.5, right 0, top 0.5 and
// bottom 0. The height is subtracted because the quad hangs down from its top-left corner. Both
// sides of `resolution` must be nonzero.
std::array<maths::vector2, 4> PixelQuadCorners(const maths::vector2& position, const maths::vector2& size,
                                               const maths::vector2& resolution) {
  const float w = size.x / resolution.x, h = size.y / resolution.y;
  const float left = 2.0f * position.x - 1.0f, right = 2.0f * (position.x + w) - 1.0f;
  const float top = 2.0f * position.y - 1.0f, bottom = 2.0f * (position.y - h) - 1.0f;
  return {maths::vector2(left, bottom), maths::vector2(left, top), maths::vector2(right, bottom),
          maths::vector2(right, top)};
}

// The first `components` of (x, y, z, w): what an attribute declared with that many takes.
std::vector<float> Leading(const std::array<float, 4>& value, int components) {
  // The clamp keeps the copy inside the four values: a count above 4 still gives four floats, and
  // a negative one gives none.
  return {value.begin(), value.begin() + std::clamp(components, 0, 4)};
}

// Reuses the stream object and its declared layout and replaces only the contents. What is needed
// from the old vertices must be read before Clear.
void SetPixelQuad(RenderComponent& render, const std::array<maths::vector2, 4>& corners) {
  // Triangles 2, 1, 0 and 1, 2, 3 share the diagonal from top-left to bottom-right, and both run
  // counter-clockwise with y upward.
  render.ChangeIndexBuffer(Indices({2, 1, 0, 1, 2, 3}));
  tamrixcore::VertexStreamPtr stream = render.GetVertexStream();
  if (!stream) stream = std::make_shared<VertexStream>();  // a render without a mesh yet
  Declare(*stream, ATTRIBUTE_POSITION, 4);
  Declare(*stream, ATTRIBUTE_COORDNATE0, 2);
  // The stream's other attributes (colours, normals of a mesh) keep their first vertex's value on
  // every corner, so the render keeps its look; one without a vertex takes zeros.
  std::vector<std::pair<tamrixcore::VertexAttribute, std::vector<float>>> kept;
  for (const VertexStream::Attribute& a : stream->Attributes()) {
    if (a.attribute == ATTRIBUTE_POSITION || a.attribute == ATTRIBUTE_COORDNATE0) continue;
    std::vector<float> first(static_cast<std::size_t>(a.components), 0.0f);
    // The leading `components` floats of `data` belong to the first vertex: an attribute of three
    // components takes data[0] to data[2].
    if (a.data.size() >= first.size()) std::copy_n(a.data.begin(), first.size(), first.begin());
    kept.emplace_back(a.attribute, std::move(first));
  }
  // Declare has run for both attributes, so neither Find can give null here.
  const int positions = stream->Find(ATTRIBUTE_POSITION)->components;
  const int coordinates = stream->Find(ATTRIBUTE_COORDNATE0)->components;
  // The pushes below declare nothing again, so they rely on the attribute types outlasting Clear.
  stream->Clear();
  stream->ReserveBuffer(kQuadVertices);
  // Bottom-left, top-left, bottom-right, top-right; v grows downward. Positions and coordinates
  // take as many components as the stream declares for them (a mesh's positions have three).
  const std::array<maths::vector2, 4> uvs = {maths::vector2(0, 1), maths::vector2(0, 0), maths::vector2(1, 1),
                                             maths::vector2(1, 0)};
  for (const maths::vector2& uv : uvs)
    stream->PushVertexData(ATTRIBUTE_COORDNATE0, Leading({uv.x, uv.y, 0.0f, 0.0f}, coordinates));
  for (const maths::vector2& corner : corners)
    stream->PushVertexData(ATTRIBUTE_POSITION, Leading({corner.x, corner.y, 0.0f, 1.0f}, positions));
  // Four copies of each kept value give these attributes the same vertex count as the positions.
  for (const auto& [attribute, value] : kept)
    for (std::int64_t i = 0; i < kQuadVertices; ++i) stream->PushVertexData(attribute, value);
  render.ChangeVertexBuffer(stream);
}

NodeFolder RenderNodes(runtime::Runtime& rt) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const Value self(rt.Get<BlueMarkers>().BlueSelf());
  const Value render = NativeTypeValue(RenderComponent::Type());
  const Value vector2 = MathsType("vector2"), integer(c.IntType);
  // The "SetTexQuad" body keeps this reference, so the framework must outlive the nodes. The body
  // asks for the resolution at each run, so a changed screen size counts from the next run on.
  const tamrixcore::Framework& framework = rt.Get<tamrixcore::Engine>().GetFramework();
  // Adds the target as input 1, so the inputs that a node adds itself start at 2.
  auto node = [&](std::string file, std::string name, std::string tips = "RenderComponent") {
    return NodeDeclaration(std::move(file), std::move(name))
        .In("target", render, std::move(tips), self)
        .ExecIn("exec")
        .ExecOut("exec");
  };
  // Captures nothing and is copied into the bodies, which run after this function has returned.
  auto renderOf = [](BlueNode& node, const value::Values& args) {
    return ComponentOnPin<RenderComponent>(node, InputAt(args, 1), "target", tamrixcore::CT_RENDER,
                                           "RenderComponent");
  };
  return {
      "tamrixengine.componet.render",
      {node("set_quad2d_uv", "SetQuad2dUV")
           .In("leftdown", vector2, "uv of the left-bottom corner", Value(maths::vector2(0.0f, 0.0f)))
           .In("leftup", vector2, "uv of the left-top corner", Value(maths::vector2(0.0f, 1.0f)))
           .In("rightdown", vector2, "uv of the right-bottom corner", Value(maths::vector2(1.0f, 0.0f)))
           .In("rightup", vector2, "uv of the right-top corner", Value(maths::vector2(1.0f, 1.0f)))
           .Run([renderOf](BlueNode& node, const value::Values& args, value::Values& outputs) {
             outputs.clear();
             auto target = renderOf(node, args);
             if (!target) return;
             QuadCoordinates uv;
             // Inputs 2 to 5 arrive in the corner order of QuadCoordinates, so uv[0] is "leftdown"
             // and uv[3] is "rightup".
             for (std::size_t i = 0; i < uv.size(); ++i)
               uv[i] = maths_values::Vector<maths::vector2>(InputAt(args, static_cast<std::int64_t>(i) + 2));
             SetQuadCoordinates(*target, uv);
           }),
       node("set_vertex", "SetVertex")
           .In("vertex", NativeTypeValue(VertexStream::Type()), "VertexStream",
               Value(core::Construct(c.NotNullType)))
           .Run(SetVertex),
       node("settextquad", "SetTexQuad", "the render of a text image")
           .In("position", vector2, "the top-left corner", Value(maths::vector2(0.0f)))
           .In("width", integer, "pixels", value::Int(50))
           .In("height", integer, "pixels", value::Int(50))
           .Run([renderOf, &framework](BlueNode& node, const value::Values& args, value::Values& outputs) {
             outputs.clear();
             auto target = renderOf(node, args);
             if (!target) return;
             const maths::vector2 size(maths_values::Number(InputAt(args, 3)),
                                       maths_values::Number(InputAt(args, 4)));
             SetPixelQuad(*target, PixelQuadCorners(maths_values::Vector<maths::vector2>(InputAt(args, 2)),
                                                    size, framework.GetResolution()));
           })}};
}

}  // namespace glimmora::blueprint
