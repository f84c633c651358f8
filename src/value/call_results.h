#pragma once
// Results: what a call gives back, without a heap list for the usual zero to two results (more spill
// into a list). A direct call (value/function.h) writes its results here.
#include <array>
#include <cstdint>
#include <utility>

#include "value/value.h"

namespace glimmora::value {

class Results {
 public:
  void push(Value v) {
    if (count_ < inline_.size())
      inline_[count_] = std::move(v);
    else
      more_.push_back(std::move(v));
    ++count_;
  }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The result at a position (0-based), absent past the end.
  const Value& operator[](size_t i) const {
    if (i >= count_) return Nil();
    return i < inline_.size() ? inline_[i] : more_[i - inline_.size()];
  }
  const Value& first() const { return (*this)[0]; }
  void clear() {
    if (count_ == 0) return;
    for (size_t i = 0; i < count_ && i < inline_.size(); ++i) inline_[i] = Value();
    more_.clear();
    count_ = 0;
  }
  // Every result as a list.
  Values take() {
    Values list;
    list.reserve(count_);
    for (size_t i = 0; i < count_; ++i)
      list.push_back(i < inline_.size() ? std::move(inline_[i]) : std::move(more_[i - inline_.size()]));
    clear();
    return list;
  }
  void assign(Values list) {
    clear();
    for (auto& v : list) push(std::move(v));
  }

 private:
  std::array<Value, 2> inline_;
  Values more_;
  std::uint32_t count_ = 0;
};

}  // namespace glimmora::value
