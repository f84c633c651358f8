/*
 * Lets scripts build vertex and index streams and put them into render nodes and quads. A script
 * holds only tables; the native objects live in the closures of their methods. When a table comes
 * back as an argument, the shared stream registry finds the native stream it stands for, and an
 * unknown table is refused. Material and texture paths pass one common check before a node sees
 * them.
 */
#include "filter/api/render_node_objects.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/logging.h"
#include "engine/scene/layer_names.h"
#include "filter/api/handed_out.h"
#include "filter/api/script_method.h"
#include "filter/script_path.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/quad_node.h"
#include "render/nodes/render_node.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

// The registry of streams handed to scripts, shared by the makers and the node methods through a
// shared_ptr, since their closures outlive the registering call. Vertices and indices are kept
// apart, so an index stream given where a vertex stream is due is not found and is refused.
struct Streams {
  HandedOut<tamrixcore::VertexStreamPtr> vertices;
  HandedOut<tamrixcore::IndicesStreamPtr> indices;
};
using StreamsPtr = std::shared_ptr<Streams>;

// A path a script may name: prefixed, inside its folder.
const std::string* AllowedPath(const value::Value& given, const char* operation) {
  // The result points into the string held by `given`, so use it only while that value lives. Null
  // means refused and already logged under `operation`; callers need not report the path again.
  const std::string* path = given.asString();
  if (!path) {
    core::ERROR(std::string(operation) + " takes a path");
    return nullptr;
  }
  if (AbsoluteOrClimbing(*path)) {
    core::ERROR(std::string(operation) + ": the path " + *path +
                " is absolute or leaves its folder; refused");
    return nullptr;
  }
  return path;
}

// A list of numbers (a script table) as floats; a vector value is taken by the stream itself.
std::vector<float> Components(const value::Table& list) {
  std::vector<float> out;
  // Entries that are not numbers are skipped and the rest close up: {1, {}, 3} gives two floats, 1
  // and 3, not three with a zero between them.
  for (std::int64_t i = 1; i <= list.length(); ++i)
    if (const auto number = list.rawget(i).asNumber()) out.push_back(static_cast<float>(*number));
  return out;
}

// The enumerations and counts below take whole numbers within their range; anything else reads as 0.
value::Value VertexStreamObject(const StreamsPtr& streams) {
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  // The registry holds the table weakly but the stream itself strongly. After a script drops the
  // table, the stream can therefore stay in memory until the next vertex stream is added, which
  // clears expired entries.
  value::TablePtr object = streams->vertices.Add(stream);
  AddMethod(
      object, "SetVertexType",
      [stream](tamrixcore::VertexAttribute attribute, tamrixcore::DataType type, tamrixcore::DataType storage,
               int count) { return stream->SetVertexType(attribute, type, storage, count); });
  AddMethod(object, "PushVertexData",
            [stream](tamrixcore::VertexAttribute attribute, const value::Value& data) {
              if (data.isAbsent()) return false;
              // A table is unpacked to floats here; other values go to the stream as they are. An
              // absent value is turned away first with false.
              if (const value::Table* list = data.tablePointer())
                return stream->PushVertexData(attribute, Components(*list));
              return stream->PushVertexData(attribute, data);
            });
  AddMethod(object, "Clear", [stream]() { stream->Clear(); });
  AddMethod(object, "GetVertexCount",
            [stream]() { return value::Int(static_cast<std::int64_t>(stream->GetVertexCount())); });
  return value::Value(object);
}

value::Value IndicesStreamObject(const StreamsPtr& streams) {
  auto stream = std::make_shared<tamrixcore::IndicesStream>();
  value::TablePtr object = streams->indices.Add(stream);
  // The optional keeps a missing index apart from index 0: it answers false and pushes nothing.
  AddMethod(object, "PushIndicesData",
            [stream](std::optional<std::int64_t> index) { return index && stream->PushIndicesData(*index); });
  AddMethod(object, "Clear", [stream]() { stream->Clear(); });
  AddMethod(object, "GetIndicesCount",
            [stream]() { return value::Int(static_cast<std::int64_t>(stream->GetIndicesCount())); });
  return value::Value(object);
}

// The operations every render node offers, QuadNode's too.
void AddRenderNodeMethods(const value::TablePtr& object, const std::shared_ptr<render::RenderNode>& node,
                          const StreamsPtr& streams) {
  // Setters with an optional parameter ignore a missing or ill-typed argument, so such a call
  // leaves the node as it was instead of resetting it.
  AddMethod(object, "SetName", [node](const std::optional<std::string>& name) {
    if (name) node->SetName(*name);
  });
  AddMethod(object, "SetLayer", [node](const std::optional<std::string>& name) {
    // Mask 0 stands for "no layer" and covers both a missing name and one that yields no mask. The
    // node then keeps its layer, and the error names what was asked for.
    const tamrixcore::LayerMask mask = name ? engine::LayerMask::NameToLayer(*name) : 0;
    if (mask)
      node->SetLayer(mask);
    else
      core::ERROR("RenderNode:SetLayer: " + (name ? *name : std::string("(no name)")) + " is no layer");
  });
  AddMethod(object, "SetSequence", [node](std::optional<int> sequence) {
    if (sequence) node->SetSequence(*sequence);
  });
  AddMethod(object, "SetResourceType", [node](std::optional<int> type) {
    if (type) node->SetResourceType(*type);
  });
  AddMethod(object, "SetJobType", [node](tamrixcore::JobType type) { node->SetJobType(type); });
  AddMethod(object, "PushTextureMetadata", [node](std::optional<int> slot, const value::Value& given) {
    // The path is checked before the slot is looked at, so a bad path is logged even when the slot
    // is missing too. A missing slot alone is passed over silently.
    const std::string* path = AllowedPath(given, "RenderNode:PushTextureMetadata");
    if (slot && path) node->PushTextureMetadata(*slot, *path);
  });
  AddMethod(object, "SetParameter", [node](const value::Value& slot, const value::Value& parameter) {
    if (parameter.isAbsent()) return;  // a slot with nothing to set
    // The integer reading is tried first. Only a slot that does not convert is taken as a uniform
    // name and mapped to its slot; a value that is neither sets nothing.
    if (const std::optional<int> index = value::BoundOf<int>::From(slot))
      node->SetParameter(*index, parameter);
    else if (const std::string* name = slot.asString())
      node->SetParameter(render::UniformSlot(*name), parameter);
  });
  AddMethod(object, "SetShow", [node](value::Truthy show) { node->SetShow(show.on); });
  AddMethod(object, "SetCull", [node](value::Truthy cull) { node->SetCull(cull.on); });
  // The closures still own the node after this, so the script's table keeps pointing at a live
  // native object.
  AddMethod(object, "Destroy", [node]() { node->Destroy(); });
  value::TablePtr render = value::Table::Make();
  AddMethod(render, "ChangeVertexBuffer", [node, streams](const value::Value& given) {
    // A value that stands for no vertex stream becomes a null pointer here. node->render is read
    // at call time, not when the table is made; while it is null the call is refused with the same
    // message.
    const tamrixcore::VertexStreamPtr stream = streams->vertices.Of(given).value_or(nullptr);
    if (!stream || !node->render) {
      core::ERROR("render:ChangeVertexBuffer takes a vertex stream a script made");
      return false;
    }
    node->render->ChangeVertexBuffer(stream);
    return true;
  });
  object->rawset("render", value::Value(render));
}

value::Value RenderNodeMaker(const StreamsPtr& streams) {
  return value::Value(value::MakeFunction("RenderNode", [streams](const value::Values&) {
    auto node = std::make_shared<render::RenderNode>();
    value::TablePtr object = value::Table::Make();
    // The common methods go on first, then the CreateResource particular to this kind of node.
    // Both sets of closures share the one node made for this call.
    AddRenderNodeMethods(object, node, streams);
    AddMethod(
        object, "CreateResource",
        [node, streams](const value::Value& path, tamrixcore::RenderMode mode, const value::Value& given) {
          const std::string* material = AllowedPath(path, "RenderNode:CreateResource");
          const tamrixcore::VertexStreamPtr vertices = streams->vertices.Of(given).value_or(nullptr);
          // Both arguments are resolved before either is judged. AllowedPath has already logged a
          // bad path, so the stream error appears only when the path was fine and a failure gives
          // one message.
          if (!material || !vertices) {
            if (material) core::ERROR("RenderNode:CreateResource takes a vertex stream a script made");
            return false;
          }
          node->CreateResource(*material, mode, vertices);
          return true;
        });
    return One(value::Value(object));
  }));
}

value::Value QuadNodeMaker(const StreamsPtr& streams) {
  return value::Value(value::MakeFunction("QuadNode", [streams](const value::Values&) {
    auto quad = std::make_shared<render::QuadNode>();
    value::TablePtr object = value::Table::Make();
    // The quad is passed as its base RenderNode, so the common methods and the quad's own ones
    // below act on the same object.
    AddRenderNodeMethods(object, quad, streams);
    AddMethod(object, "CreateResource", [quad](const value::Value& path, value::Truthy flip) {
      const std::string* material = AllowedPath(path, "QuadNode:CreateResource");
      // A refused path ends the expression with false before the quad is called; otherwise the
      // answer is the quad's own.
      return material && quad->CreateResource(*material, flip.on);
    });
    AddMethod(
        object, "CreateResourceSpecific",
        [quad, streams](const value::Value& path, const value::Value& vertexStream,
                        const value::Value& indexStream) {
          const std::string* material = AllowedPath(path, "QuadNode:CreateResourceSpecific");
          const tamrixcore::VertexStreamPtr vertices = streams->vertices.Of(vertexStream).value_or(nullptr);
          const tamrixcore::IndicesStreamPtr indices = streams->indices.Of(indexStream).value_or(nullptr);
          // Both streams are needed, and one message covers either being missing. As above, it is
          // held back when the path was the trouble.
          if (!material || !vertices || !indices) {
            if (material)
              core::ERROR("QuadNode:CreateResourceSpecific takes a vertex and an index stream a script made");
            return false;
          }
          quad->CreateResourceSpecific(*material, vertices, indices);
          return true;
        });
    return One(value::Value(object));
  }));
}

}  // namespace

void RegisterRenderNodeObjects(runtime::Runtime& runtime) {
  auto& host = runtime.Get<script::ScriptHost>();
  // One registry must serve the makers below. With one each, a stream from VertexStream() would be
  // unknown to the nodes, and their CreateResource would refuse it.
  auto streams = std::make_shared<Streams>();
  host.SetGlobal("VertexStream",
                 value::Value(value::MakeFunction("VertexStream", [streams](const value::Values&) {
                   return One(VertexStreamObject(streams));
                 })));
  host.SetGlobal("IndicesStream",
                 value::Value(value::MakeFunction("IndicesStream", [streams](const value::Values&) {
                   return One(IndicesStreamObject(streams));
                 })));
  const value::Value renderNode = RenderNodeMaker(streams);
  // The module's value is the maker function itself, not a table of functions, while QuadNode is
  // offered as a global.
  host.RegisterModule("tamrixnode.rendernode", renderNode);
  host.SetGlobal("QuadNode", QuadNodeMaker(streams));
}

}  // namespace glimmora::filter
