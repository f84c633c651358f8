#pragma once
// FrameCountdown: counts whole frames down from a total. A new countdown has nothing left to count, so
// it counts as finished until Start. Plain C++: not a registered type, never stored.
//
//   FrameCountdown ramp(10);
//   ramp.Start();                     // 10 frames to go
//   while (!ramp.Finished()) { use(ramp.Progress()); ramp.Update(); }   // 0.0, 0.1, ... 0.9
namespace glimmora::behaviors::tracking {

class FrameCountdown {
 public:
  explicit FrameCountdown(int count = 0) { SetCount(count); }

  // The total (negative counts are 0); a running countdown keeps what it has left.
  void SetCount(int count) { count_ = count > 0 ? count : 0; }
  int GetCount() const { return count_; }
  void Start() { remaining_ = count_; }
  bool Finished() const { return remaining_ == 0; }
  // 1 - remaining / total: what has passed of a running countdown (asked only while it runs, of a
  // total above 0).
  double Progress() const { return 1.0 - static_cast<double>(remaining_) / static_cast<double>(count_); }
  // One frame; nothing once finished.
  void Update() {
    if (remaining_ > 0) --remaining_;
  }
  int Remaining() const { return remaining_; }

 private:
  int count_ = 0;
  int remaining_ = 0;
};

}  // namespace glimmora::behaviors::tracking
