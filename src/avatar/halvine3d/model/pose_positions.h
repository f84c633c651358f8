#pragma once
// PosePositions: the world positions of the pose bones a skeleton answers after posing it, read by
// pose-bone name as a map is (size, count, at, iteration in name order), held as an array by
// pose-bone index. The names come from a table the skeleton builds when it looks its bones up, and
// shares with every answer until its names change, so answering a frame allocates and compares nothing.
//
// A table lists the bones the skeleton has, in name order; among bones of one name the last in index
// order is the one answered.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "maths/maths.h"

namespace glimmora::avatar::halvine3d {

inline constexpr int kPoseBones = 14;

class PosePositions {
 public:
  struct Entry {
    std::string name;
    int bone = 0;  // pose-bone index, 0-based
  };
  using Names = std::vector<Entry>;  // sorted by name, one entry per name

  // The table of the given pose-bone names (index order) for the bones present.
  static std::shared_ptr<const Names> MakeNames(const std::vector<std::string>& names,
                                                const std::array<bool, kPoseBones>& present);

  PosePositions() = default;
  explicit PosePositions(std::shared_ptr<const Names> names) : names_(std::move(names)) {}

  // Sets the position of pose bone `bone` (0-based).
  void Set(int bone, const maths::vector3& at) { at_[static_cast<std::size_t>(bone)] = at; }

  std::size_t size() const { return names_ ? names_->size() : 0; }
  bool empty() const { return size() == 0; }
  std::size_t count(std::string_view name) const { return Find(name) ? 1 : 0; }
  // The position of the bone of that name; std::out_of_range when there is none, as a map's at.
  const maths::vector3& at(std::string_view name) const;
  // The position of the bone of that name, or null.
  const maths::vector3* Find(std::string_view name) const;

  class const_iterator {
   public:
    using value_type = std::pair<const std::string&, const maths::vector3&>;
    const_iterator(const PosePositions* owner, std::size_t index) : owner_(owner), index_(index) {}
    value_type operator*() const {
      const Entry& entry = (*owner_->names_)[index_];
      return {entry.name, owner_->at_[static_cast<std::size_t>(entry.bone)]};
    }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const PosePositions* owner_;
    std::size_t index_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

 private:
  std::shared_ptr<const Names> names_;
  std::array<maths::vector3, kPoseBones> at_{};
};

}  // namespace glimmora::avatar::halvine3d
