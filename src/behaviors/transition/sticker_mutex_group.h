#pragma once
// StickerMutexGroup: a set of boolean properties of which at most one is switched on. Each frame,
// after the transitions, the first item whose requested value is on wins and every other item is
// requested off; a group reacts only to requests made this frame.
//
// Stored member: group (a list of StickerMutexGroupItem; the inspector shows each item's members by
// the visibility rule).
#include <memory>
#include <span>

#include "behaviors/bound_fields.h"
#include "core/behavior/described_behavior.h"
#include "value/table.h"

namespace glimmora::behaviors::transition {

class StickerMutexGroupItem;

// Registered as "StickerMutexGroup" (base OrvelBehavior).
class StickerMutexGroup : public BoundBehavior<StickerMutexGroup> {
 public:
  void Process();
  void Release();
  void Append(const std::shared_ptr<StickerMutexGroupItem>& item);

  const value::TablePtr& group() const { return group_; }

  static std::span<const BoundField<StickerMutexGroup>> BoundFields();

 private:
  value::TablePtr group_ = value::Table::Make();
};

// Describes the script class of StickerMutexGroup in the runtime's class table (when its library installs).
void DescribeStickerMutexGroupClass(value::ClassTable& classes);

}  // namespace glimmora::behaviors::transition
