// The render nodes: the quad of "SetQuad2dUV" built once and then changed in place, the vertex stream
// of "SetVertex", and the pixel-sized quad of "SetTexQuad".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint_nodes/tamrixengine/render_nodes.h"
#include "engine_node_graph.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using tamrixcore::ATTRIBUTE_COORDNATE0;
using tamrixcore::ATTRIBUTE_POSITION;
using testing::Data;
using testing::EnginePath;
using testing::Exec;
using testing::GraphDescription;
using value::Value;

// The values of one attribute, vertex by vertex.
std::vector<std::vector<float>> Values(const tamrixcore::VertexStream& stream,
                                       tamrixcore::VertexAttribute attribute) {
  std::vector<std::vector<float>> out;
  // Find answers a null pointer for an attribute the stream lacks. The list is then empty, so a
  // comparison fails cleanly and nothing is read through the pointer.
  const auto* a = stream.Find(attribute);
  if (!a) return out;
  // The floats of an attribute lie in one flat array, so vertex v owns the slice from v *
  // components up to (v + 1) * components. With 4 components, vertex 1 is floats 4 to 7.
  for (std::size_t v = 0; v < a->vertexCount(); ++v)
    out.emplace_back(a->data.begin() + static_cast<std::ptrdiff_t>(v * a->components),
                     a->data.begin() + static_cast<std::ptrdiff_t>((v + 1) * a->components));
  return out;
}

using Rows = std::vector<std::vector<float>>;

class RenderNodes : public testing::EngineNodeGraph {
 protected:
  void SetUp() override {
    EngineNodeGraph::SetUp();
    render = Component<tamrixcore::RenderComponent>(host, tamrixcore::CT_RENDER);
  }
  // Each call builds a new graph while the render component stays the same. What a second call
  // finds from the first can therefore only come through the component. The literals are keyed by
  // pin number; pins 2 to 5 take the four coordinates.
  testing::BuiltNodes Quad2dUV(std::map<std::int64_t, Value> literals = {}) {
    NewGraph();
    GraphDescription d;
    d.nodes = {{"uv", EnginePath("render.set_quad2d_uv"), std::move(literals)}};
    return RunOnce(d, "uv");
  }
  std::shared_ptr<tamrixcore::RenderComponent> render;
};

TEST_F(RenderNodes, SetQuad2dUVBuildsItsQuadOnTheFirstRun) {
  // A mesh is pushed first so that there is an earlier stream to compare with. Without it, the
  // check that the mesh is replaced could pass merely because nothing was there before.
  render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
  const tamrixcore::VertexStreamPtr before = render->GetVertexStream();
  Quad2dUV();
  const tamrixcore::VertexStreamPtr stream = render->GetVertexStream();
  ASSERT_TRUE(stream);
  EXPECT_NE(stream, before) << "the mesh is replaced";
  EXPECT_TRUE(render->GetKeepSource());
  EXPECT_EQ(render->GetRenderMode(), tamrixcore::RM_TRIANGLES);
  EXPECT_EQ(render->GetVertexUsage(), tamrixcore::MU_DYNAMIC);
  EXPECT_EQ(render->GetIndexUsage(), tamrixcore::MU_DYNAMIC);
  for (auto attribute : {ATTRIBUTE_POSITION, ATTRIBUTE_COORDNATE0}) {
    ASSERT_TRUE(stream->Find(attribute));
    EXPECT_EQ(stream->Find(attribute)->givenType, tamrixcore::DT_FLOAT);
    EXPECT_EQ(stream->Find(attribute)->storedType, tamrixcore::DT_HALF_FLOAT);
  }
  // The corners run bottom-left, top-left, bottom-right, top-right. The coordinates and the
  // indices below rely on this order.
  EXPECT_EQ(Values(*stream, ATTRIBUTE_POSITION),
            (Rows{{-1, -1, 0, 1}, {-1, 1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}}));
  // The defaults sample (0, 0), (0, 1), (1, 0), (1, 1), stored with v turned over.
  EXPECT_EQ(Values(*stream, ATTRIBUTE_COORDNATE0), (Rows{{0, 1}, {0, 0}, {1, 1}, {1, 0}}));
  ASSERT_TRUE(render->GetIndexStream());
  EXPECT_EQ(render->GetIndexStream()->GetIndicesType(), tamrixcore::IT_UINT16);
  // The triangles are bottom-left, top-right, top-left and bottom-left, bottom-right, top-right.
  // They share the diagonal from 0 to 3, and both wind counter-clockwise.
  EXPECT_EQ(render->GetIndexStream()->Indices(), (std::vector<std::uint32_t>{0, 3, 1, 0, 2, 3}));
}

TEST_F(RenderNodes, LaterRunsRewriteTheFourCoordinatesInPlace) {
  Quad2dUV();
  const tamrixcore::VertexStreamPtr stream = render->GetVertexStream();
  const tamrixcore::IndicesStreamPtr indices = render->GetIndexStream();
  // The range left by building the quad is taken away here, so that the range read at the end
  // tells only of the second run.
  stream->TakeDirtyRange();
  // The stored v is 1 - v: 0.75 becomes 0.25 and 1.0 becomes 0. These fractions are exact in half
  // floats too, so the rows can be compared without a tolerance.
  Quad2dUV({{2, Value(maths::vector2(0.25f, 0.75f))},
            {3, Value(maths::vector2(0.25f, 1.0f))},
            {4, Value(maths::vector2(0.5f, 0.75f))},
            {5, Value(maths::vector2(0.5f, 1.0f))}});
  EXPECT_EQ(render->GetVertexStream(), stream) << "the kept stream, not a new mesh";
  EXPECT_EQ(render->GetIndexStream(), indices);
  EXPECT_EQ(stream->GetVertexCount(), 4u);
  EXPECT_EQ(Values(*stream, ATTRIBUTE_COORDNATE0),
            (Rows{{0.25f, 0.25f}, {0.25f, 0}, {0.5f, 0.25f}, {0.5f, 0}}));
  EXPECT_EQ(Values(*stream, ATTRIBUTE_POSITION),
            (Rows{{-1, -1, 0, 1}, {-1, 1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}}))
      << "positions untouched";
  // All four vertices get a new coordinate, and the range covering them starts at 1, not at 0.
  EXPECT_EQ(stream->DirtyRange(), (std::pair<std::int64_t, std::int64_t>{1, 4}));
}

TEST_F(RenderNodes, AKeptSourceWithoutAQuadGetsTheQuadBuilt) {
  // Keep-source set by someone else on a render whose stream has no texture coordinates.
  auto positions = std::make_shared<tamrixcore::VertexStream>();
  positions->SetVertexType(ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 4);
  // Four vertices, as many as the quad has, so the vertex count cannot tell this stream from one
  // the node built. The missing texture coordinates can.
  for (int i = 0; i < 4; ++i) positions->PushVertexData(ATTRIBUTE_POSITION, Value(maths::vector4(0.0f)));
  render->PushMetadata(std::make_shared<tamrixcore::RenderObjectMeshMetadata>(
      tamrixcore::RM_TRIANGLES, positions, tamrixcore::MU_STATIC));
  render->SetKeepSource(true);
  Quad2dUV({{2, Value(maths::vector2(0.25f, 0.75f))}});
  // This has to stop the test on failure: the old stream has no coordinates, so Values would be
  // empty and the [0] below would read past its end.
  ASSERT_NE(render->GetVertexStream(), positions);
  EXPECT_EQ(Values(*render->GetVertexStream(), ATTRIBUTE_COORDNATE0)[0], (std::vector<float>{0.25f, 0.25f}));
}

TEST_F(RenderNodes, SetVertexHandsTheStreamOverOrWarnsAndGoesOn) {
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  stream->SetVertexType(ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  // The stream comes from a node of the test (the pin must be linked).
  GraphDescription d;
  d.nodes = {{"set", EnginePath("render.set_vertex")}, {"after", testing::kTracePath, {{1, Value("after")}}}};
  d.links = {Exec("set", 1, "after")};
  // One pair of inputs for the node; `handed` tells whether the render should end up holding the
  // test's stream.
  struct Case {
    const char* what;
    Value target, vertex;
    bool handed;
  };
  const Case cases[] = {
      {"both", Value(render), Value(stream), true},
      {"the host node", Value(host), Value(stream), true},
      {"no stream", Value(render), Value(), false},
      {"no target", Value(), Value(stream), false},
      {"a number for a stream", Value(render), value::Num(3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with some other stream on the render. Otherwise the stream handed over by
    // an earlier case would still be there, and the cases that must refuse would look as if they
    // had accepted.
    render->ChangeVertexBuffer(std::make_shared<tamrixcore::VertexStream>());
    NewGraph();
    testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
    log.Clear();
    value::Values outputs;
    DeclaredNode& node = static_cast<DeclaredNode&>(*nodes.at("set"));
    // The step is called directly with chosen inputs, so the graph is neither awakened nor
    // compiled, and absent values or a number can stand where a link would normally deliver a
    // stream.
    node._OnUpdateInto({c.target, c.vertex}, outputs);
    EXPECT_EQ(render->GetVertexStream() == stream, c.handed);
    const std::string warning =
        "SetVertex: Invalid args: " + value::ToText(c.target) + " " + value::ToText(c.vertex);
    // The warning has to appear exactly when the stream was not handed over, and it carries both
    // arguments as text, so each refused case expects its own wording.
    EXPECT_EQ(log.Contains(corelib::LogLevel::Warning, warning), !c.handed);
  }
  // Through a graph: the unlinked stream pin warns, and the chain goes on.
  NewGraph();
  log.Clear();
  // The start node joins the description only now, because the cases above ran the step without
  // entering the graph.
  d.nodes.push_back({"start", "bluecore.bluenodes.event.start"});
  d.links.push_back(Exec("start", 1, "set"));
  testing::BuildGraph(*bp, d);
  bp->Awake();
  bp->CompileCode();
  bp->Run();
  bp->Start();
  bp->Update(0.016);
  // The trace node comes after "set" in the chain, so its line shows that the node passed control
  // on. Its second input is unlinked and prints as nil.
  EXPECT_TRUE(log.Contains(testing::TraceLine("after", "nil")));
}

TEST(PixelQuadCorners, PlaceTheQuadByItsTopLeftCornerAndPixelSize) {
  struct Case {
    maths::vector2 position, size, resolution;
    std::array<maths::vector2, 4> corners;  // bottom-left, top-left, bottom-right, top-right
  };
  // In the first case the corner (0.1, 0.9) maps to 0.1 * 2 - 1 = -0.8 and 0.9 * 2 - 1 = 0.8. The
  // size spans 72 / 720 * 2 = 0.2 across and 128 / 1280 * 2 = 0.2 down, so the right edge is -0.6
  // and the bottom edge 0.6.
  const Case cases[] = {
      {{0.1f, 0.9f}, {72, 128}, {720, 1280}, {{{-0.8f, 0.6f}, {-0.8f, 0.8f}, {-0.6f, 0.6f}, {-0.6f, 0.8f}}}},
      {{0.0f, 1.0f}, {720, 1280}, {720, 1280}, {{{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}}},
      // Each size is divided by its own axis: the same pixels at twice the resolution are half as large.
      {{0.5f, 0.5f}, {100, 100}, {200, 400}, {{{0, -0.5f}, {0, 0}, {1, -0.5f}, {1, 0}}}},
  };
  for (const Case& c : cases) {
    const auto got = PixelQuadCorners(c.position, c.size, c.resolution);
    for (std::size_t i = 0; i < 4; ++i) {
      // Fractions such as 0.1 have no exact float, so the corners are compared within a tolerance.
      EXPECT_NEAR(got[i].x, c.corners[i].x, 1e-5f) << i;
      EXPECT_NEAR(got[i].y, c.corners[i].y, 1e-5f) << i;
    }
  }
}

TEST_F(RenderNodes, SetTexQuadRebuildsTheRendersStreamsEveryRun) {
  // The pixel size only has a meaning against a resolution. With this one the quad comes out as in
  // the first case of the corner test above.
  ASSERT_TRUE(rt->Get<tamrixcore::Engine>().GetFramework().SetResolution({720, 1280}));
  render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
  const tamrixcore::VertexStreamPtr own = render->GetVertexStream();
  GraphDescription d;
  d.nodes = {{"quad",
              EnginePath("render.settextquad"),
              {{2, Value(maths::vector2(0.1f, 0.9f))}, {3, value::Int(72)}, {4, value::Int(128)}}}};
  // The second run shows that the stream is emptied first: appending would leave eight vertices
  // instead of four.
  for (int run = 0; run < 2; ++run) {
    NewGraph();
    RunOnce(d, "quad");
    EXPECT_EQ(render->GetVertexStream(), own) << "its own stream, cleared and refilled";
    EXPECT_EQ(own->GetVertexCount(), 4u);
    const Rows positions = Values(*own, ATTRIBUTE_POSITION);
    const Rows expected{{-0.8f, 0.6f, 0, 1}, {-0.8f, 0.8f, 0, 1}, {-0.6f, 0.6f, 0, 1}, {-0.6f, 0.8f, 0, 1}};
    ASSERT_EQ(positions.size(), 4u);
    for (std::size_t v = 0; v < 4; ++v)
      for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(positions[v][i], expected[v][i], 1e-5f);
    EXPECT_EQ(Values(*own, ATTRIBUTE_COORDNATE0), (Rows{{0, 1}, {0, 0}, {1, 1}, {1, 0}}));
    // These triangles share the diagonal from 1 to 2, unlike those of "SetQuad2dUV", which share 0
    // to 3. The corner order and the counter-clockwise winding are the same.
    EXPECT_EQ(render->GetIndexStream()->Indices(), (std::vector<std::uint32_t>{2, 1, 0, 1, 2, 3}));
  }
}

}  // namespace
}  // namespace glimmora::blueprint
