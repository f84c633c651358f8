#pragma once
// The face morph's timeline: picture positions 1 .. n, each shown for its show time, with a
// transition from each position to the next but after the last. Boundaries b1 = 0,
// b(2k) = b(2k - 1) + show k and b(2k + 1) = b(2k) + transition k (k < n): [b(2k - 1), b(2k)) is the
// show of position k, [b(2k), b(2k + 1)) the transition from k to k + 1. A missing entry takes the
// default; times below 0 count as 0. A boundary time belongs to the later segment, so a segment of
// length 0 is never shown.
#include <span>
#include <utility>
#include <vector>

namespace glimmora::avatar::facemorph {

// The 2n boundaries for n positions (the time lists may be shorter than n).
std::vector<double> MorphBoundaries(std::size_t positions, std::span<const double> showTimes,
                                    std::span<const double> transitionTimes, double defaultShow,
                                    double defaultMorph);

// The positions (k1, k2) at time t: equal during a show and past the end (both n), k2 = k1 + 1 during
// a transition; (0, 0) without boundaries.
std::pair<int, int> SearchPositions(std::span<const double> boundaries, double t);

// The fraction of the transition from k1 to k1 + 1 elapsed at time t.
double TransitionProgress(std::span<const double> boundaries, int k1, double t);

// The transition's easing: (sin((2p - 1) x 3.1415926 x 90 / 180) + 1) x 0.5.
double EaseProgress(double p);

}  // namespace glimmora::avatar::facemorph
