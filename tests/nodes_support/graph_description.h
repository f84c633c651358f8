#pragma once
// Blueprints written from a short description: the nodes by key and stored path with the literals of
// their inputs, and the links between them. The node library's tests and the package fixture build
// their graphs this way:
//
//   GraphDescription{.nodes = {{"tick", "bluecore.bluenodes.event.tick"},
//                              {"seen", kTracePath, {{1, Value("tick")}}}},
//                    .links = {Exec("tick", 1, "seen"), Data("tick", 1, "seen", 2)}}
//
// The trace node (kTracePath, registered by RegisterTraceNode) logs "[trace] " + its input 1 + " " +
// the text form of its input 2 each time its chain reaches it, so a test reads what ran, in order,
// from the log. It has a compiled step, so a plan runs it (and its producers) from steps.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "value/value.h"

namespace glimmora::blueprint::testing {

// Both test classes are hidden library classes: they load and run from stored graphs and stay out of
// the editor's catalogue.
inline constexpr const char* kTracePath = "bluecore.bluenodes.tests.trace";
// A pure node whose output 1 counts the times it was pulled (1 at the first pull).
inline constexpr const char* kCountPath = "bluecore.bluenodes.tests.count";
// A node on an exec chain whose compile always fails.
inline constexpr const char* kFailPath = "bluecore.bluenodes.tests.fail";

struct NodeSpec {
  NodeSpec(std::string key, std::string path, std::map<std::int64_t, value::Value> literals = {},
           std::vector<std::string> added = {})
      : key(std::move(key)), path(std::move(path)), literals(std::move(literals)), added(std::move(added)) {}
  std::string key;
  std::string path;
  std::map<std::int64_t, value::Value> literals;  // input argId -> literal
  // Pins the editor adds to an extensible node, by direction (MORE_INPUT, MORE_EXEC_OUTPUT, ...), in
  // order, before the literals are set and the links drawn.
  std::vector<std::string> added;
};

struct LinkSpec {
  bool exec = false;
  std::string from;
  std::int64_t output = 1;
  std::string to;
  std::int64_t input = 1;
};
inline LinkSpec Exec(std::string from, std::int64_t output, std::string to, std::int64_t input = 1) {
  return {true, std::move(from), output, std::move(to), input};
}
inline LinkSpec Data(std::string from, std::int64_t output, std::string to, std::int64_t input) {
  return {false, std::move(from), output, std::move(to), input};
}

struct GraphDescription {
  std::vector<NodeSpec> nodes;
  std::vector<LinkSpec> links;
};

// The nodes made, by key.
using BuiltNodes = std::map<std::string, BlueNodePtr>;

// Adds the described nodes and links to `graph`; a node that cannot be made or a link that cannot be
// drawn fails the calling test (the nodes made so far are answered). Links may also name the nodes
// `present` already in the graph (a function's entry node, say), which are answered with the rest.
BuiltNodes BuildGraph(BluePrint& graph, const GraphDescription& description, BuiltNodes present = {});

// A trace node's line for a tag and a value: "[trace] tag value".
std::string TraceLine(const std::string& tag, const std::string& value);
// The trace lines `log` caught since it was last cleared, in order; clears it.
std::vector<std::string> TakeTraceLines(corelib::LogCapture& log);

// Registers the trace, counting and failing nodes in the runtime's node classes (once per runtime).
void RegisterTraceNode(runtime::Runtime& rt);

}  // namespace glimmora::blueprint::testing
