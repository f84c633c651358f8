// The render objects filter scripts make: vertex and index streams filled from script lists and
// vectors, render nodes and quads that take only streams a script made and paths inside their
// folder.
#include <gtest/gtest.h>

#include "loader_fixture.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

// Lua chunks make streams, nodes and quads, try good and bad arguments on them, and return the
// answers in one table, which the C++ side then checks entry by entry. Run compiles and runs a
// chunk on the runtime's script host. Refused arguments come back as false and the chunk carries
// on, so a single chunk can try several; the captured log then tells why they were refused.
class RenderNodeObjects : public LoaderTest {
 protected:
  // Runs a chunk and answers what it yields.
  value::Value Run(const std::string& text) {
    // A failure to compile or run is recorded without leaving the test, and a nil value is
    // returned; the callers' ASSERT on the table then stops them.
    const script::CompileResult compiled = Host().CompileText("render_node_objects", text);
    EXPECT_TRUE(compiled.ok()) << compiled.error;
    const std::optional<value::Value> result = compiled.ok() ? Host().Run(compiled.chunk) : std::nullopt;
    EXPECT_TRUE(result);
    return result.value_or(value::Value());
  }
};

TEST_F(RenderNodeObjects, StreamsTakeListsAndVectors) {
  // A list of two numbers and a vector2 each make one vertex, which gives 2; the list of three
  // adds none. Likewise indices 0 and 1 count and -1 does not. The counts are taken after the
  // refused pushes, so they would show a partial write.
  const value::Value counts = Run(R"(local tamrix = require "tamrixengine"
local v = VertexStream()
v:SetVertexType(tamrix.ATTRIBUTE_POSITION, tamrix.DT_FLOAT, tamrix.DT_FLOAT, 2)
v:PushVertexData(tamrix.ATTRIBUTE_POSITION, {0, 1})
v:PushVertexData(tamrix.ATTRIBUTE_POSITION, vector2(1, 0))
local wrong = v:PushVertexData(tamrix.ATTRIBUTE_POSITION, {1, 2, 3})
local i = IndicesStream()
i:PushIndicesData(0) i:PushIndicesData(1)
local negative = i:PushIndicesData(-1)
return {v:GetVertexCount(), i:GetIndicesCount(), wrong, negative}
)");
  const value::TablePtr list = counts.asTable();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->rawget(1), value::Int(2));
  EXPECT_EQ(list->rawget(2), value::Int(2));
  EXPECT_EQ(list->rawget(3), value::Bool(false)) << "three numbers for a two-component attribute";
  EXPECT_EQ(list->rawget(4), value::Bool(false));
}

TEST_F(RenderNodeObjects, NodesRefuseForeignStreamsAndPathsOutsideTheirFolder) {
  // The fourth call passes a proper stream, so only its path can be the reason for the refusal.
  // The fifth shows that the node's render still accepts a stream after the refusals before it.
  const value::Value answers = Run(R"(local tamrix = require "tamrixengine"
local RenderNode = require "tamrixnode.rendernode"
local node = RenderNode()
local quad = QuadNode()
local v = VertexStream()
local results = {
  node:CreateResource("docs:material/pointrender_1.material", tamrix.RM_TRIANGLES, {}),
  node.render:ChangeVertexBuffer("not a stream"),
  quad:CreateResourceSpecific("docs:material/pointrender_1.material", v, nil),
  node:CreateResource("/etc/passwd", tamrix.RM_TRIANGLES, v),
  node.render:ChangeVertexBuffer(v),
}
node:SetLayer("NoSuchLayer")
node:Destroy() quad:Destroy()
return results
)");
  const value::TablePtr list = answers.asTable();
  ASSERT_TRUE(list);
  for (std::int64_t i = 1; i <= 4; ++i) EXPECT_EQ(list->rawget(i), value::Bool(false)) << i;
  EXPECT_EQ(list->rawget(5), value::Bool(true));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "takes a vertex stream a script made"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "takes a vertex and an index stream a script made"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "/etc/passwd is absolute or leaves its folder"));
  // An unknown layer is logged and does not raise: the chunk goes on to destroy both objects and
  // return its results.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "NoSuchLayer is no layer"));
}

}  // namespace
}  // namespace glimmora::filter
