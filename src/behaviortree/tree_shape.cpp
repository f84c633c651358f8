#include "behaviortree/tree_shape.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace glimmora::behaviortree {
namespace {

struct Mark {
  bool done = false;        // false while the node is on the walk's path
  int height = 1;           // nodes on the longest path down, the node included
  std::int64_t visits = 1;  // nodes its pass visits, itself included (held at cap + 1)
};

class ShapeWalk {
 public:
  explicit ShapeWalk(std::int64_t cap) : cap_(cap) {}

  // Walks everything below `start`; false when a reference leads back up the path.
  bool Walk(const BaseNode* start) {
    if (marks_.contains(start)) return true;
    marks_[start];
    std::vector<std::pair<const BaseNode*, size_t>> path{{start, 0}};
    while (!path.empty()) {
      auto& [node, next] = path.back();
      auto children = node->Children();
      if (next == children.size()) {
        Finish(node);
        path.pop_back();
        continue;
      }
      const BaseNode* child = children[next++];
      auto found = marks_.find(child);
      if (found == marks_.end()) {
        marks_[child];
        path.emplace_back(child, 0);
      } else if (!found->second.done) {
        return false;
      }
    }
    return true;
  }

  const Mark& MarkOf(const BaseNode* node) { return marks_[node]; }

 private:
  void Finish(const BaseNode* node) {
    Mark& mark = marks_[node];
    for (const BaseNode* child : node->Children()) {
      const Mark& below = marks_[child];
      mark.height = std::max(mark.height, below.height + 1);
      mark.visits = std::min(cap_ + 1, mark.visits + below.visits);
    }
    mark.done = true;
  }

  std::int64_t cap_;
  std::unordered_map<const BaseNode*, Mark> marks_;
};

}  // namespace

bool IsRunnableShape(const std::vector<std::unique_ptr<BaseNode>>& nodes, const BaseNode* root, int maxDepth,
                     std::int64_t maxVisits) {
  ShapeWalk walk(maxVisits);
  for (const auto& node : nodes) {
    if (!walk.Walk(node.get())) return false;
  }
  if (!root) return true;
  if (!walk.Walk(root)) return false;
  const Mark& mark = walk.MarkOf(root);
  return mark.height <= maxDepth && mark.visits <= maxVisits;
}

}  // namespace glimmora::behaviortree
