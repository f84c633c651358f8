/*
 * Declares the "user" folder of nodes, whose work is an asynchronous request with ready, timeout
 * and reject exits. Request builds the pins they share, and UserNodes appends the data outputs of
 * the single nodes.
 */
#include "blueprint/nodes/user/user_nodes.h"

#include "blueprint/nodes/user/request_nodes.h"
#include "core/types/script_types.h"

namespace glimmora::blueprint {
namespace {

namespace bd = blueprint_defined;

template <class T>
BlueNodeClassPtr Plain() {
  // Passed by name to Class() as a function, so Define runs when the declaration calls it, not
  // here.
  return BlueNodeClass::Define<T>();
}

// A node over TransactionNode: its pins first (the time-out, "exec", "ready", "timeout", "reject").
template <class T>
NodeDeclaration Request(std::string file, std::string displayName) {
  const auto& types = core::types::ScriptTypes();
  // The chain works on a temporary that dies with this statement, so its result is moved into the
  // returned declaration.
  return std::move(NodeDeclaration(std::move(file), std::move(displayName))
                       .Class(Plain<T>)
                       .Type(bd::USER_INTERFACE_NODE)
                       .In("timeout", value::Value(types.FloatType), "超时(毫秒)", value::Num(-1))
                       .ExecIn("exec", "request")
                       .ExecOut("ready", "resource ready")
                       .ExecOut("timeout", "超时(output 1 is invalid)")
                       .ExecOut("reject", "request reject"));
}

}  // namespace

NodeFolder UserNodes(runtime::Runtime& /*rt*/) {
  const auto& types = core::types::ScriptTypes();
  const value::Value integer(types.IntType), text(types.StringType);
  // Out() runs on what Request returns, so data outputs come after the shared exits: "path"
  // follows "ready", "timeout" and "reject". Trigger Unload adds no data output.
  return {"user",
          {Request<GetPhoto>("get_photo", "Get Photo").Out("path", value::Value(types.Tex2DPathType)),
           Request<GetUserName>("get_user_name", "Get User Name").Out("name", text, "user name"),
           Request<GetBirthDay>("get_birth_day", "Get BirthDay")
               .Out("year", integer)
               .Out("month", integer)
               .Out("day", integer)
               .Out("string", text, "yyyy-mm-dd"),
           Request<TriggerUnload>("trigger_unload", "Trigger Unload")}};
}

}  // namespace glimmora::blueprint
