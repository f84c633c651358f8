#pragma once
// Comment ("Comment"): a box of text on the editor's canvas. It has no pins and never runs; it stores
// `commname` (its text, "Comment" at first; the blueprint's SetCommentNodeContent sets it) and
// `groupsize` (the box's size, (200, 200) at first).
#include <string>

#include "blueprint/graph/blue_node.h"
#include "maths/maths.h"

namespace glimmora::blueprint {

class Comment : public BlueNode {
 public:
  // The class, with `commname` and `groupsize` among its stored members.
  static BlueNodeClassPtr Define();

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

  std::string commname = "Comment";
  maths::vector2 groupsize{200.0f, 200.0f};
};

}  // namespace glimmora::blueprint
