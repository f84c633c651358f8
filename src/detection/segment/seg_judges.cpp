#include "detection/segment/seg_judges.h"

#include "core/logging.h"
#include "core/value/native_object.h"

namespace glimmora::detection {

core::Value SegJudges::Entry::Object() const {
  if (auto t = table.lock()) return core::Value(t);
  if (auto n = native.lock(); n && !n->isReleased()) return core::Value(n);
  return core::Value();
}

void SegJudges::Add(const core::Value& obj, const core::FunctionPtr& func) {
  if (!func) return;
  Entry entry;
  if (auto t = obj.asTable())
    entry.table = t;
  else if (auto n = obj.asHandle())
    entry.native = n;
  else {
    core::ERROR("RegisterCnnSegJudgeFunc: the judge's object is not an object; the judge is not kept");
    return;
  }
  entry.func = func;
  entries_.push_back(std::move(entry));
}

bool SegJudges::AnyWantsRun() const {
  // A judge may register another while it runs: the list is walked by position.
  for (size_t i = 0; i < entries_.size(); ++i) {
    auto func = entries_[i].func.lock();
    core::Value obj = entries_[i].Object();
    if (!func || obj.isAbsent()) continue;
    const core::Values answer = func->body({obj});
    if (!answer.empty() && answer.front().asBoolean().value_or(false)) return true;
  }
  return false;
}

}  // namespace glimmora::detection
