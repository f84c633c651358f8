// The class record of ContourBehavior: its 28 registered members in the stored order.
#include "core/members/member_register.h"
#include "filter/contour/contour_behavior.h"
#include "filter/contour/contour_members.h"
#include "filter/runtime_behavior.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::filter {
namespace {

namespace m = contour_members;
using B = ContourBehavior;

// The registration order is the stored order, so a new member must not be slipped in between.
// m::Field reads and writes the member directly, while m::Accessors goes through the setter. The
// two ids need the setter because it also renames the live node and render and turns an empty text
// into no id.
void RegisterValues(const value::ClassPtr& cls) {
  core::MemberRegister(cls, "density", m::Plain(m::Field(&B::density)));
  core::MemberRegister(cls, "dilatePoint", m::Plain(m::Field(&B::dilatePoint)));
  core::MemberRegister(cls, "featherRange", m::Plain(m::Field(&B::featherRange)));
  core::MemberRegister(cls, "lineContrast", m::Plain(m::Field(&B::lineContrast)));
  core::MemberRegister(cls, "glowContrast", m::Plain(m::Field(&B::glowContrast)));
  core::MemberRegister(cls, "enableInContour", m::Plain(m::Field(&B::enableInContour)));
  core::MemberRegister(cls, "enableRandomColor", m::Plain(m::Field(&B::enableRandomColor)));
  core::MemberRegister(cls, "enableFixDirection", m::Plain(m::Field(&B::enableFixDirection)));
  core::MemberRegister(cls, "BlendColor", m::Plain(m::Field(&B::BlendColor)));
  core::MemberRegister(cls, "LightColor", m::Plain(m::Field(&B::LightColor)));
  core::MemberRegister(cls, "node_uuid", m::Text(m::Accessors(&B::GetNodeUuid, &B::SetNodeUuid)));
  core::MemberRegister(cls, "render_uuid", m::Text(m::Accessors(&B::GetRenderUuid, &B::SetRenderUuid)));
}

// The numbers are the lower and upper bounds given for each setting. textureX scales the sprite
// size in DrawSprite, so a 200 pixel texture covers 100 to 300 pixels. dilate and step share one
// range because LineSteps scales both alike: with a short side of 720, -50 gives -3.6 and 100
// gives 7.2.
void RegisterRanges(const value::ClassTable& classes, const value::ClassPtr& cls) {
  core::MemberRegister(cls, "textureX", m::Real(0.5, 1.5, m::Field(&B::textureX)));
  core::MemberRegister(cls, "dilate", m::Real(-50.0, 100.0, m::Field(&B::dilate)));
  core::MemberRegister(cls, "step", m::Real(-50.0, 100.0, m::Field(&B::step)));
  core::MemberRegister(cls, "lightRange", m::Real(0, 100.0, m::Field(&B::lightRange)));
  core::MemberRegister(cls, "GlowIntense", m::Real(0, 100.0, m::Field(&B::GlowIntense)));
  // Goes through SetActive, which creates or removes the contour node once there is a host and
  // before that only keeps the flag.
  core::MemberRegister(cls, "isActive", m::Boolean(m::Accessors(&B::GetActive, &B::SetActive)));
  // The setter loads the texture at once and marks it for binding in the next LineSteps.
  core::MemberRegister(
      cls, "Texture_contour_path",
      m::TexturePath(classes, m::Accessors(&B::GetTextureContourPath, &B::SetTextureContourPath)));
}

// These lists run in parallel, one slot per texture. In Dynamic mode a texture without its own
// FPS, column and row entry has its points skipped. The values given here match the single element
// each field starts with.
void RegisterLists(const value::ClassPtr& cls) {
  core::MemberRegister(cls, "Texture_paths",
                       m::PathList(value::Value(std::string(B::kBlankTexture)), m::Field(&B::Texture_paths)));
  core::MemberRegister(cls, "FPS", m::List(value::Num(30), m::Field(&B::FPS)));
  core::MemberRegister(cls, "NumColms", m::List(value::Num(1), m::Field(&B::NumColms)));
  core::MemberRegister(cls, "NumRows", m::List(value::Num(1), m::Field(&B::NumRows)));
}

void RegisterChoices(const value::ClassPtr& cls) {
  core::MemberRegister(cls, "Blend_opacity",
                       m::Real(0, 1, m::Accessors(&B::GetBlendOpacityMode, &B::SetBlendOpacityMode)));
  // The number beside each name is what gets stored and sent as BLEND_MODE, so renumbering a
  // choice changes both saved elements and the picture.
  core::MemberRegister(cls, "Overlay_mode",
                       m::Choice({{"Normal", 1.0},
                                  {"Add", 2.0},
                                  {"Lighten", 3.0},
                                  {"Multiply", 4.0},
                                  {"Overlay", 5.0},
                                  {"Screen", 6.0},
                                  {"Linear Light", 7.0},
                                  {"Pin Light", 8.0}},
                                 m::Accessors(&B::GetOverlayMode, &B::SetOverlayMode)));
  // Dynamic must stay 2.0, since DrawSprite compares the setting with kDynamic.
  core::MemberRegister(
      cls, "Texture_mode",
      m::Choice({{"Static", 1.0}, {"Dynamic", 2.0}}, m::Accessors(&B::GetTextureMode, &B::SetTextureMode)));
  core::MemberRegister(
      cls, "Material_mode",
      m::Choice({{"texture", 1.0}, {"color", 2.0}}, m::Accessors(&B::GetMaterialMode, &B::SetMaterialMode)));
  // Line must stay equal to kLine; OnUpdate treats any other value as Texture.
  core::MemberRegister(cls, "ContourMaskType",
                       m::Choice({{"Texture", 1.0}, {"Line", 2.0}},
                                 m::Accessors(&B::GetContourMaskType, &B::SetContourMaskType)));
}

// The four calls append their members one after another, so their sequence is part of the stored
// order as well.
value::ClassPtr MakeClass(value::ClassTable& classes, runtime::Runtime& runtime) {
  value::ClassPtr cls = DefineRuntimeBehavior<B>(classes, runtime, "ContourBehavior");
  RegisterValues(cls);
  RegisterRanges(classes, cls);
  RegisterLists(cls);
  RegisterChoices(cls);
  return cls;
}

}  // namespace

void DescribeContourBehaviorClass(runtime::Runtime& runtime) {
  // The lambda holds the runtime by reference and passes it on to the class definition, so the
  // runtime has to outlive the description.
  runtime.Get<value::ClassTable>().DescribeScriptClass<ContourBehavior>(
      [&runtime](value::ClassTable& classes) { return MakeClass(classes, runtime); });
}

// Looks the class up by its C++ type, the same key under which DescribeContourBehaviorClass
// describes it.
const value::ClassPtr& ContourBehavior::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<ContourBehavior>();
}

}  // namespace glimmora::filter
