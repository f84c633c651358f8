#pragma once
// FrameTimer: counts seconds down from a total, by the frame times it is given. A new timer (and one
// reset) is stopped: finished until Start. Plain C++: not a registered type, never stored.
namespace glimmora::behaviors::tracking {

class FrameTimer {
 public:
  explicit FrameTimer(double time = 0.0) { ResetTime(time); }

  // Sets the total and stops the timer.
  void ResetTime(double time) {
    time_ = time;
    remaining_ = 0.0;
  }
  double GetTime() const { return time_; }
  void Start() { remaining_ = time_; }
  bool Finished() const { return remaining_ == 0.0; }
  // 1 - remaining / total.
  double Progress() const { return 1.0 - remaining_ / time_; }
  // Advances by the frame time in seconds; an overshoot stops at exactly 0. Nothing once finished.
  void Update(double timespan) {
    if (Finished()) return;
    remaining_ -= timespan;
    if (remaining_ < 0.0) remaining_ = 0.0;
  }
  double Remaining() const { return remaining_; }

 private:
  double time_ = 0.0;
  double remaining_ = 0.0;
};

}  // namespace glimmora::behaviors::tracking
