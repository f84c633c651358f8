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

struct Streams {
  HandedOut<tamrixcore::VertexStreamPtr> vertices;
  HandedOut<tamrixcore::IndicesStreamPtr> indices;
};
using StreamsPtr = std::shared_ptr<Streams>;

int IntArg(const value::Values& args, std::size_t n, int fallback = 0) {
  const std::optional<double> number = NumberArg(args, n);
  return number ? static_cast<int>(*number) : fallback;
}

// A path a script may name: prefixed, inside its folder.
const std::string* AllowedPath(const value::Values& args, std::size_t n, const char* operation) {
  const std::string* path = TextArg(args, n);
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
  for (std::int64_t i = 1; i <= list.length(); ++i)
    if (const auto number = list.rawget(i).asNumber()) out.push_back(static_cast<float>(*number));
  return out;
}

value::Value VertexStreamObject(const StreamsPtr& streams) {
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  value::TablePtr object = streams->vertices.Add(stream);
  AddMethod(object, "SetVertexType", [stream](const value::Values& args) {
    return One(value::Bool(stream->SetVertexType(static_cast<tamrixcore::VertexAttribute>(IntArg(args, 0)),
                                                 static_cast<tamrixcore::DataType>(IntArg(args, 1)),
                                                 static_cast<tamrixcore::DataType>(IntArg(args, 2)),
                                                 IntArg(args, 3))));
  });
  AddMethod(object, "PushVertexData", [stream](const value::Values& args) {
    const auto attribute = static_cast<tamrixcore::VertexAttribute>(IntArg(args, 0));
    if (args.size() < 2) return One(value::Bool(false));
    if (const value::Table* list = args[1].tablePointer())
      return One(value::Bool(stream->PushVertexData(attribute, Components(*list))));
    return One(value::Bool(stream->PushVertexData(attribute, args[1])));
  });
  AddMethod(object, "Clear", [stream](const value::Values&) {
    stream->Clear();
    return None();
  });
  AddMethod(object, "GetVertexCount", [stream](const value::Values&) {
    return One(value::Int(static_cast<std::int64_t>(stream->GetVertexCount())));
  });
  return value::Value(object);
}

value::Value IndicesStreamObject(const StreamsPtr& streams) {
  auto stream = std::make_shared<tamrixcore::IndicesStream>();
  value::TablePtr object = streams->indices.Add(stream);
  AddMethod(object, "PushIndicesData", [stream](const value::Values& args) {
    const std::optional<double> index = NumberArg(args, 0);
    return One(value::Bool(index && stream->PushIndicesData(static_cast<std::int64_t>(*index))));
  });
  AddMethod(object, "Clear", [stream](const value::Values&) {
    stream->Clear();
    return None();
  });
  AddMethod(object, "GetIndicesCount", [stream](const value::Values&) {
    return One(value::Int(static_cast<std::int64_t>(stream->GetIndicesCount())));
  });
  return value::Value(object);
}

// The operations every render node offers, QuadNode's too.
void AddRenderNodeMethods(const value::TablePtr& object, const std::shared_ptr<render::RenderNode>& node,
                          const StreamsPtr& streams) {
  AddMethod(object, "SetName", [node](const value::Values& args) {
    if (const std::string* name = TextArg(args, 0)) node->SetName(*name);
    return None();
  });
  AddMethod(object, "SetLayer", [node](const value::Values& args) {
    const std::string* name = TextArg(args, 0);
    const tamrixcore::LayerMask mask = name ? engine::LayerMask::NameToLayer(*name) : 0;
    if (mask)
      node->SetLayer(mask);
    else
      core::ERROR("RenderNode:SetLayer: " + (name ? *name : std::string("(no name)")) + " is no layer");
    return None();
  });
  AddMethod(object, "SetSequence", [node](const value::Values& args) {
    if (const std::optional<double> sequence = NumberArg(args, 0))
      node->SetSequence(static_cast<int>(*sequence));
    return None();
  });
  AddMethod(object, "SetResourceType", [node](const value::Values& args) {
    if (const std::optional<double> type = NumberArg(args, 0)) node->SetResourceType(static_cast<int>(*type));
    return None();
  });
  AddMethod(object, "SetJobType", [node](const value::Values& args) {
    node->SetJobType(static_cast<tamrixcore::JobType>(IntArg(args, 0)));
    return None();
  });
  AddMethod(object, "PushTextureMetadata", [node](const value::Values& args) {
    const std::optional<double> slot = NumberArg(args, 0);
    const std::string* path = AllowedPath(args, 1, "RenderNode:PushTextureMetadata");
    if (slot && path) node->PushTextureMetadata(static_cast<int>(*slot), *path);
    return None();
  });
  AddMethod(object, "SetParameter", [node](const value::Values& args) {
    if (args.size() < 2) return None();
    if (const std::optional<double> slot = NumberArg(args, 0))
      node->SetParameter(static_cast<int>(*slot), args[1]);
    else if (const std::string* name = TextArg(args, 0))
      node->SetParameter(render::UniformSlot(*name), args[1]);
    return None();
  });
  AddMethod(object, "SetShow", [node](const value::Values& args) {
    node->SetShow(!args.empty() && args[0].truthy());
    return None();
  });
  AddMethod(object, "SetCull", [node](const value::Values& args) {
    node->SetCull(!args.empty() && args[0].truthy());
    return None();
  });
  AddMethod(object, "Destroy", [node](const value::Values&) {
    node->Destroy();
    return None();
  });
  value::TablePtr render = value::Table::Make();
  AddMethod(render, "ChangeVertexBuffer", [node, streams](const value::Values& args) {
    const tamrixcore::VertexStreamPtr stream = streams->vertices.Of(value::Arg(args, 0)).value_or(nullptr);
    if (!stream || !node->render) {
      core::ERROR("render:ChangeVertexBuffer takes a vertex stream a script made");
      return One(value::Bool(false));
    }
    node->render->ChangeVertexBuffer(stream);
    return One(value::Bool(true));
  });
  object->rawset("render", value::Value(render));
}

value::Value RenderNodeMaker(const StreamsPtr& streams) {
  return value::Value(value::MakeFunction("RenderNode", [streams](const value::Values&) {
    auto node = std::make_shared<render::RenderNode>();
    value::TablePtr object = value::Table::Make();
    AddRenderNodeMethods(object, node, streams);
    AddMethod(object, "CreateResource", [node, streams](const value::Values& args) {
      const std::string* material = AllowedPath(args, 0, "RenderNode:CreateResource");
      const tamrixcore::VertexStreamPtr vertices =
          streams->vertices.Of(value::Arg(args, 2)).value_or(nullptr);
      if (!material || !vertices) {
        if (material) core::ERROR("RenderNode:CreateResource takes a vertex stream a script made");
        return One(value::Bool(false));
      }
      node->CreateResource(*material, static_cast<tamrixcore::RenderMode>(IntArg(args, 1)), vertices);
      return One(value::Bool(true));
    });
    return One(value::Value(object));
  }));
}

value::Value QuadNodeMaker(const StreamsPtr& streams) {
  return value::Value(value::MakeFunction("QuadNode", [streams](const value::Values&) {
    auto quad = std::make_shared<render::QuadNode>();
    value::TablePtr object = value::Table::Make();
    AddRenderNodeMethods(object, quad, streams);
    AddMethod(object, "CreateResource", [quad](const value::Values& args) {
      const std::string* material = AllowedPath(args, 0, "QuadNode:CreateResource");
      const bool flip = args.size() > 1 && args[1].truthy();
      return One(value::Bool(material && quad->CreateResource(*material, flip)));
    });
    AddMethod(object, "CreateResourceSpecific", [quad, streams](const value::Values& args) {
      const std::string* material = AllowedPath(args, 0, "QuadNode:CreateResourceSpecific");
      const tamrixcore::VertexStreamPtr vertices =
          streams->vertices.Of(value::Arg(args, 1)).value_or(nullptr);
      const tamrixcore::IndicesStreamPtr indices = streams->indices.Of(value::Arg(args, 2)).value_or(nullptr);
      if (!material || !vertices || !indices) {
        if (material)
          core::ERROR("QuadNode:CreateResourceSpecific takes a vertex and an index stream a script made");
        return One(value::Bool(false));
      }
      quad->CreateResourceSpecific(*material, vertices, indices);
      return One(value::Bool(true));
    });
    return One(value::Value(object));
  }));
}

}  // namespace

void RegisterRenderNodeObjects(runtime::Runtime& runtime) {
  auto& host = runtime.Get<script::ScriptHost>();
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
  host.RegisterModule("tamrixnode.rendernode", renderNode);
  host.SetGlobal("QuadNode", QuadNodeMaker(streams));
}

}  // namespace glimmora::filter
