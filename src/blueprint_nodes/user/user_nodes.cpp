/*
 * Builds the "user" folder out of a few shared shapes: Request for nodes that wait for the host,
 * Bridge for those that call it at once, and ImageNode on top of Bridge. Each shape fixes the
 * common pins and the caller adds the rest. The order of the calls matters, since bodies and
 * classes address pins by index. The Run closures carry their own copy of BridgeBodies, which
 * refers to the runtime, so the runtime must outlive the nodes. PhotoUploadResponse has no exec
 * input; PhotoUploadKey ties it to an event on the bus.
 */
#include "blueprint_nodes/user/user_nodes.h"

#include "blueprint/core/type_queries.h"
#include "blueprint_nodes/user/bridge_nodes.h"
#include "blueprint_nodes/user/request_nodes.h"
#include "blueprint_nodes/user/texture_stream.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::blueprint {
namespace {

namespace bd = blueprint_defined;

// Wraps Define in a function without arguments, the form in which Class takes it, for node classes
// that add no members to their record.
template <class T>
BlueNodeClassPtr Plain() {
  return BlueNodeClass::Define<T>();
}

// A node over TransactionNode: its pins first (the time-out, "exec", "ready", "timeout", "reject").
template <class T>
NodeDeclaration Request(std::string file, std::string displayName) {
  // The exec outputs must keep this order: "ready" has to stay number 1, because
  // TriggerUnload::_Ready continues along 1. Callers append the data outputs in the order in which
  // the class's _OnJsonToResult returns them.
  const auto& types = core::types::ScriptTypes();
  return std::move(NodeDeclaration(std::move(file), std::move(displayName))
                       .Class(Plain<T>)
                       .Type(bd::USER_INTERFACE_NODE)
                       .In("timeout", value::Value(types.FloatType), "超时(毫秒)", value::Num(-1))
                       .ExecIn("exec", "request")
                       .ExecOut("ready", "resource ready")
                       .ExecOut("timeout", "超时(output 1 is invalid)")
                       .ExecOut("reject", "request reject"));
}

// A node that calls the bridge at once: exec input 1 "exec", exec output 1 "exec".
NodeDeclaration Bridge(std::string file, std::string displayName) {
  // The data pins and the body are left to the caller; std::move passes the finished declaration
  // out of the chain without copying it.
  return std::move(NodeDeclaration(std::move(file), std::move(displayName))
                       .Type(bd::USER_INTERFACE_NODE)
                       .ExecIn("exec")
                       .ExecOut("exec"));
}

// One declaration serves both Get Image nodes; withStream decides the extra pin and is also handed
// to the body, so the pins and the values written stay in step.
NodeDeclaration ImageNode(std::string file, const BridgeBodies& bodies, bool withStream) {
  const auto& types = core::types::ScriptTypes();
  const value::Value real(types.FloatType), integer(types.IntType);
  NodeDeclaration d = Bridge(std::move(file), "Get Image")
                          .Out("x", real)
                          .Out("y", real)
                          .Out("width", integer)
                          .Out("height", integer)
                          .Out("Texture", NativeTypeValue(tamrixcore::TextureEntity::Type()));
  // Added last, as output 6, so that outputs 1 to 5 have the same numbers in both nodes.
  if (withStream) d.Out("Image", NativeTypeValue(TextureStream::Type()));
  // The capture is by value because the caller's BridgeBodies is a local of UserNodes and is gone
  // when the node runs.
  return std::move(d.Run([bodies, withStream](BlueNode&, const value::Values& args, value::Values& outputs) {
    bodies.GetImage(args, outputs, withStream);
  }));
}

// The photo-upload component instance's host id, read once at Run; none when the input holds no
// instance with one.
std::optional<BusKey> PhotoUploadKey(BlueNode& node, const value::Values& inputs) {
  // An input that is no table and a table without "_hostID" both end as an absent id, so the
  // single test below covers both.
  const value::Table* instance = InputAt(inputs, 1).tablePointer();
  const value::Value hostId = instance ? instance->rawget("_hostID") : value::Value();
  if (hostId.isAbsent()) {
    core::ERROR("[PhotoUploadResponse] " + std::to_string(node.uid) +
                " input \"photo_upload\" holds no script instance with a host id");
    // Without a host id there is nothing to listen for, so no key is given.
    return std::nullopt;
  }
  // The id is paired with the event's name, so nodes whose instances have different host ids wait
  // on different keys.
  return BusKey{hostId, value::Value(std::string(bd::Event::PhotoUploadResponse))};
}

}  // namespace

NodeFolder UserNodes(runtime::Runtime& rt) {
  const BridgeBodies bodies(rt);
  const auto& types = core::types::ScriptTypes();
  const value::Value integer(types.IntType), text(types.StringType);
  // The outputs of get_birth_day follow the four slots of GetBirthDay::_OnJsonToResult, with the
  // text last. trigger_unload gets no data outputs, in keeping with its class, which clears its
  // results.
  return {"user",
          {Request<GetPhoto>("get_photo", "Get Photo").Out("path", value::Value(types.Tex2DPathType)),
           Request<GetUserName>("get_user_name", "Get User Name").Out("name", text, "user name"),
           Request<GetBirthDay>("get_birth_day", "Get BirthDay")
               .Out("year", integer)
               .Out("month", integer)
               .Out("day", integer)
               .Out("string", text, "yyyy-mm-dd"),
           Request<TriggerUnload>("trigger_unload", "Trigger Unload"), ImageNode("get_image", bodies, false),
           ImageNode("get_image_2", bodies, true),
           Bridge("publish_image", "Publish Image")
               .In("Texture", NativeTypeValue(tamrixcore::TextureEntity::Type()), {},
                   value::Value("DEVICE_CAPTURE"))
               .Run([bodies](BlueNode&, const value::Values& args, value::Values& outputs) {
                 bodies.PublishImage(args, outputs);
               }),
           Bridge("trigger_notify", "Notify")
               .In("extra", integer, {}, value::Int(0))
               .Run([bodies](BlueNode&, const value::Values& args, value::Values& outputs) {
                 bodies.TriggerNotify(args, outputs);
               }),
           Bridge("custom_gift_notify", "GiftNotify")
               .In("extra", integer, {}, value::Int(0))
               .Run([bodies](BlueNode&, const value::Values& args, value::Values& outputs) {
                 bodies.GiftNotify(args, outputs);
               }),
           NodeDeclaration("photo_upload_response", "PhotoUploadResponse")
               .OnBus(PhotoUploadKey)
               .In("photo_upload", value::Value(types.ScriptInsRefType), {},
                   value::Value(core::Construct(types.NotNullType)))
               .ExecOut("OnTrigger")}};
}

}  // namespace glimmora::blueprint
