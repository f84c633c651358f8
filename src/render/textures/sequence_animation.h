#pragma once
// SequenceAnimation: a textured quad in the default scene that plays a numbered image sequence
// (sequence_player.h): the player's frames go to the quad's colour and opacity slots, the empty image
// until the first frame has arrived and once a sequence that does not repeat has ended.
// RotateAnimation (radians) turns the quad about z, calls adding up.
//
// The quad's node stays in the default scene until the scene goes or the owner calls Destroy.
#include <string>

#include "maths/maths.h"
#include "render/nodes/quad_node.h"
#include "render/textures/sequence_player.h"

namespace glimmora::render {

class SequenceAnimation : public SequencePlayer {
 public:
  // A player of the runtime's (its slots and loads are that runtime's).
  SequenceAnimation(runtime::Runtime& runtime, const std::string& materialPath);

  void RotateAnimation(float radians);
  void SetSequence(int sequence) { quad.SetSequence(sequence); }
  void SetShow(bool show) { quad.SetShow(show); }
  // Deletes the quad's node from the default scene.
  void Destroy() { quad.Destroy(); }

  QuadNode quad;  // node, transform and render
  maths::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};

 protected:
  void SetFrameParameter(int slot, const value::Value& value) override { quad.SetParameter(slot, value); }
};

}  // namespace glimmora::render
