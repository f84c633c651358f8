#pragma once
// The live particles of a CPU emitter, one array per quantity (the update walks each quantity in
// order). A particle's index changes when one before it dies: the last particle takes its place.
#include <cstdint>
#include <vector>

#include "maths/maths.h"

namespace glimmora::tamrixcore {

struct ParticlePool {
  // Birth values.
  std::vector<maths::vector3> origin;     // where the particle started
  std::vector<maths::vector3> direction;  // unit direction it left in
  std::vector<float> life;                // seconds
  std::vector<float> startSize;
  std::vector<maths::vector4> startColor;
  std::vector<maths::vector3> startRotation;  // degrees about x, y, z
  std::vector<float> spin;                    // degrees per second about z
  std::vector<float> acceleration;            // along the direction, units per second squared
  std::vector<maths::vector3> accelerationVector;
  std::vector<float> sizeChange;            // per second
  std::vector<maths::vector4> colorChange;  // per second
  std::vector<float> stretch, disturbance;
  std::vector<float> startFrame;
  std::vector<std::uint32_t> seed;
  // State.
  std::vector<maths::vector3> position, velocity;
  std::vector<float> age;
  // What the renderer draws, written by every update.
  std::vector<float> size, angle, frame;
  std::vector<maths::vector3> rotation;
  std::vector<maths::vector4> color;

  // Which birth values some particle got other than 0 (set by births, cleared by emptying the
  // pool), so that an update leaves out the ones no particle has.
  struct Births {
    bool accelerated = false;    // acceleration or accelerationVector
    bool sizeChanging = false;   // sizeChange
    bool colorChanging = false;  // colorChange
    bool spinning = false;       // spin
  } births;

  std::size_t Count() const { return age.size(); }
  // Emptied (n == 0), the pool forgets its births too.
  void Resize(std::size_t n);
  void Reserve(std::size_t n);
  // Moves the last particle into slot i and drops the last slot.
  void Remove(std::size_t i);
  void Clear() { Resize(0); }
};

}  // namespace glimmora::tamrixcore
