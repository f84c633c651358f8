#pragma once
// facecropmouth: the mouth crop, the one picture element of the big-mouth game. A closed fan of
// OutlineVertexCount() triangles around the mouth centre, a little larger than the mouth, whose
// material (facecrop.material) samples the picture that enters the render queue's layer Sticker and
// magnifies it about the mouth centre the wider the mouth opens.
//
// Each frame the trigger tree plays it (trigger type 0, from its first tick) and Render: the layer's
// picture as TEXTURE_DIFFUSE; the opening angle (mean of the angles at K97 and K99 between K98 and
// K102), de-jittered and times cos(yaw); the crop shown; the outline from the mouth landmarks,
// de-jittered about its centre, extended and smoothed into the vertex positions; the crop centre
// and the scale max(0.036 × angle, 1) as uniforms. The centre uniform is the one this frame's
// outline was built about, so a crop shown again does not take its first picture from (0, 0).
//
// Hiding restarts it: trigger fields cleared, stored centre and angle (0, 0) and 0, first frame.
#include <memory>
#include <string>

#include "minigame/bigmouth/facecrop.h"
#include "minigame/bigmouth/mouth_geometry.h"

namespace glimmora::minigame::bigmouth {

struct GameModules;

class facecropmouth : public facecrop {
 public:
  facecropmouth(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  // The `bigmouth` object: the parameter copy and outline count, the mesh, the trigger record
  // {0, 0, 0, true} and the edge uniforms. Answers true.
  bool ParseConfig(const value::Value& config, sticker::ParseParameters& parameters) override;
  void Render() override;
  void ReStart() override;

  const CropState& State() const { return state_; }
  // The opening angle and scale the last Render set (after de-jitter and the yaw factor).
  double LastAngle() const { return lastAngle_; }
  maths::vector2 LastScale() const { return lastScale_; }

 protected:
  int GetOutlinePointCount() const override;
  std::string GetMaterialPath() const override;
  void FillVertices() override;
  void FillIndices() override;
  void GetFaceCoods(Points& points) override;

 private:
  const paradef& Parameters() const;

  GameModules& modules_;
  int centreSlot_, scaleSlot_, edgeJudgeSlot_, edgeAlphaSlot_, diffuseSlot_;
  CropState state_;
  Points extended_;  // the frame's outline, kept to reuse its room
  double lastAngle_ = 0;
  maths::vector2 lastScale_{1, 1};
};

}  // namespace glimmora::minigame::bigmouth
