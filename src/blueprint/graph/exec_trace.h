#pragma once
// ExecTrace: the uids of the exec links a blueprint's runs passed, in the order they were passed, for
// the editor's view of the flow. It is emptied only when its owner says so (a blueprint when it
// stops), so over a long run it would hold every frame's links; it keeps them in a compact form
// instead, without losing one.
//
// The links of one pass (one run of a chain, from its event or its self-running node to its end)
// usually repeat the previous pass's: each distinct pass is kept once, and the trace is the list of
// passes in order, consecutive repeats counted. While a pass follows the previous one link by link
// nothing is written; a pass that departs from it is collected and, at its end, looked up among the
// distinct passes or added to them.
//
// The passes are a grouping only: Links() answers every link added since the last clear, in order,
// wherever (or whether) the ends of passes were marked.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace glimmora::blueprint {

class ExecTrace {
 public:
  void Add(std::int64_t linkUid) {
    ++size_;
    if (following_) {
      if (cursor_ < followedCount_ && followed_[cursor_] == linkUid) {
        ++cursor_;
        return;
      }
      Depart();
    }
    open_.push_back(linkUid);
  }
  // The current pass ended: the links added since the last end form a pass.
  void EndPass();
  void clear();

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  // Every link added since the last clear, in order.
  std::vector<std::int64_t> Links() const;
  // The number of distinct passes kept (what the trace's memory grows with, besides their order).
  std::size_t DistinctPasses() const { return passes_.size(); }

  friend bool operator==(const ExecTrace& trace, const std::vector<std::int64_t>& links) {
    return trace.size_ == links.size() && trace.Links() == links;
  }

 private:
  struct Pass {
    std::uint32_t first, count;  // its links in pool_
  };
  struct Run {
    std::uint32_t pass;
    std::uint64_t times;
  };

  // The current pass leaves the one it followed: the links it matched so far become its own.
  void Depart();
  std::uint32_t Intern(const std::vector<std::int64_t>& links);

  std::vector<std::int64_t> pool_;
  std::vector<Pass> passes_;
  std::unordered_multimap<std::uint64_t, std::uint32_t> byHash_;
  std::vector<Run> runs_;
  // The current pass: while following, it matched the first cursor_ links of the last run's pass
  // (followed_, in pool_, which does not change meanwhile) and open_ is empty; otherwise its links
  // are open_.
  bool following_ = false;
  const std::int64_t* followed_ = nullptr;
  std::uint32_t followedCount_ = 0, cursor_ = 0;
  std::vector<std::int64_t> open_;
  std::size_t size_ = 0;
};

}  // namespace glimmora::blueprint
