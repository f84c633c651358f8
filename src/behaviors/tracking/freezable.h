#pragma once
// Freezable: a behaviour whose expression another behaviour can ramp out and back in (the mesh switch
// freezes the face expression behaviour it is attached to while a target is shown).
namespace glimmora::behaviors::tracking {

class Freezable {
 public:
  // True ramps the expression down and holds it at zero; false ramps it back.
  virtual void Freeze(bool active) = 0;

 protected:
  ~Freezable() = default;
};

}  // namespace glimmora::behaviors::tracking
