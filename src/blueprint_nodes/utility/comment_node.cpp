/*
 * Makes the comment box's text and size reachable by name, so that they can be stored with the
 * node. Define declares the same two names that GetBound and SetBound answer to; other names go on
 * to BlueNode.
 */
#include "blueprint_nodes/utility/comment_node.h"

namespace glimmora::blueprint {
namespace {

constexpr std::string_view kText = "commname";
constexpr std::string_view kSize = "groupsize";

}  // namespace

BlueNodeClassPtr Comment::Define() {
  BlueNodeClassPtr cls = BlueNodeClass::Define<Comment>();
  DeclareStoredMembers(cls->record(), {kText, kSize});
  return cls;
}

bool Comment::GetBound(std::string_view name, value::Value& out) const {
  if (name == kText) {
    out = value::Value(commname);
    return true;
  }
  if (name == kSize) {
    out = value::Value(groupsize);
    return true;
  }
  return BlueNode::GetBound(name, out);
}

// A stored value of another kind leaves the member as it was.
bool Comment::SetBound(std::string_view name, const value::Value& value) {
  if (name == kText) {
    if (const std::string* text = value.asString()) commname = *text;
    // True even when the value was refused: the name belongs to this class, so the base class is
    // not asked.
    return true;
  }
  if (name == kSize) {
    if (const maths::vector2* size = value.as<maths::vector2>()) groupsize = *size;
    return true;
  }
  return BlueNode::SetBound(name, value);
}

}  // namespace glimmora::blueprint
