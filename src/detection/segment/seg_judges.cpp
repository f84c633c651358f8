/*
 * Keeps judges through weak pointers and polls them until one wants a run, testing at each poll
 * whether function and object still exist.
 */
#include "detection/segment/seg_judges.h"

#include "core/logging.h"
#include "value/native_object.h"

namespace glimmora::detection {

value::Value SegJudges::Entry::Object() const {
  if (auto t = table.lock()) return value::Value(t);
  // Other holders can keep a released native object lockable, so the release state is tested as
  // well.
  if (auto n = native.lock(); n && !n->isReleased()) return value::Value(n);
  return value::Value();
}

void SegJudges::Add(const value::Value& obj, const value::FunctionPtr& func) {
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
    // Strong copies keep function and object alive during the call and avoid references into
    // entries_, which a judge adding another may reallocate. The size is read again each turn, so
    // that new judge can be asked in the same walk.
    auto func = entries_[i].func.lock();
    value::Value obj = entries_[i].Object();
    if (!func || obj.isAbsent()) continue;
    const value::Values answer = func->body({obj});
    // Only the first returned value counts: an answer of (false, true) is a no.
    if (!answer.empty() && answer.front().asBoolean().value_or(false)) return true;
  }
  return false;
}

}  // namespace glimmora::detection
