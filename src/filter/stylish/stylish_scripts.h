#pragma once

#include "runtime/runtime_fwd.h"
// The stylish filter scripts the runtime ships, written in C++:
//
//   "scrs:posteffect_filter/statictexmain" and "scrs:posteffect_filter/dynamictexmain": objects of the
//   post-effect filter contract (Initialize(layer, config), Update(def), SetShow(show),
//   SetPostEffectStrength(strength), Exit()) over StaticTexFilter and DynamicTexFilter (the object of
//   the second is known as `dynamicexmain`);
//   require "posteffect_filter.utils": GetExtension(name), IsImage(name), LoadTexture(path);
//   require "stylishfilters.squareinfo": New(width, height) -> SetID, GetID, ToRelativeCoordinates,
//   ToPixelCoordinates, PushSquare(p1, p2, p3, p4), GetSquare, GetTesslateData (points, texcoords),
//   GetRectPixelWidth, GetRectPixelHeight.
namespace glimmora::filter {

class BuiltinScripts;

void RegisterStylishScripts(runtime::Runtime& runtime, BuiltinScripts& scripts);

}  // namespace glimmora::filter
