/*
 * Folds a stream of link uids into counted repeats of stored passes. A pass is either followed,
 * when only a cursor moves along the stored links, or open, when its links gather in a buffer.
 * Departing turns the first state into the second, and EndPass closes whichever one holds.
 */
#include "blueprint/graph/exec_trace.h"

#include <algorithm>

namespace glimmora::blueprint {
namespace {

std::uint64_t HashOf(const std::vector<std::int64_t>& links) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the uids
  for (std::int64_t uid : links) {
    hash ^= static_cast<std::uint64_t>(uid);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

// Following 5 7 9 and given 5 then 8, the cursor stands at 1: open_ becomes 5, and Add appends the
// 8. The copy has to come before cursor_ is cleared.
void ExecTrace::Depart() {
  open_.assign(followed_, followed_ + cursor_);
  following_ = false;
  cursor_ = 0;
}

void ExecTrace::EndPass() {
  if (following_) {
    if (cursor_ == 0) return;  // nothing passed
    if (cursor_ == followedCount_) {
      ++runs_.back().times;
      cursor_ = 0;
      return;
    }
    Depart();  // a shorter pass than the one it followed
  }
  if (open_.empty()) return;
  const std::uint32_t pass = Intern(open_);
  open_.clear();
  if (!runs_.empty() && runs_.back().pass == pass)
    ++runs_.back().times;
  else
    runs_.push_back({pass, 1});
  following_ = true;
  // Taken only after Intern, whose insert may move the pool's storage. Nothing is inserted while
  // following, so the pointer holds until then.
  followed_ = pool_.data() + passes_[pass].first;
  followedCount_ = passes_[pass].count;
  cursor_ = 0;
}

std::uint32_t ExecTrace::Intern(const std::vector<std::int64_t>& links) {
  const std::uint64_t hash = HashOf(links);
  for (auto [at, end] = byHash_.equal_range(hash); at != end; ++at) {
    // Different passes can share a hash, so the links themselves decide.
    const Pass& pass = passes_[at->second];
    if (pass.count == links.size() && std::equal(links.begin(), links.end(), pool_.begin() + pass.first))
      return at->second;
  }
  const auto id = static_cast<std::uint32_t>(passes_.size());
  // The pool's size before the insert is where the new pass starts.
  passes_.push_back({static_cast<std::uint32_t>(pool_.size()), static_cast<std::uint32_t>(links.size())});
  pool_.insert(pool_.end(), links.begin(), links.end());
  byHash_.emplace(hash, id);
  return id;
}

void ExecTrace::clear() {
  pool_.clear();
  passes_.clear();
  byHash_.clear();
  runs_.clear();
  following_ = false;
  followed_ = nullptr;
  followedCount_ = cursor_ = 0;
  open_.clear();
  size_ = 0;
}

std::vector<std::int64_t> ExecTrace::Links() const {
  std::vector<std::int64_t> links;
  links.reserve(size_);
  for (const Run& run : runs_) {
    const auto first = pool_.begin() + passes_[run.pass].first;
    const auto last = first + passes_[run.pass].count;
    for (std::uint64_t i = 0; i < run.times; ++i) links.insert(links.end(), first, last);
  }
  if (following_) links.insert(links.end(), followed_, followed_ + cursor_);
  links.insert(links.end(), open_.begin(), open_.end());
  return links;
}

}  // namespace glimmora::blueprint
