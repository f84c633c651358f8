/*
 * Frames a text with nine parts by resizing and moving child nodes through their part behaviours.
 * Awake finds the children by name, gives each part its scale mode and sizes the corners; each
 * update then reads the text's rectangle and runs the layout only when it differs from the last
 * one. Nodes, parts, names and scale modes are all indexed by Part, so the enum and these tables
 * have to change together. In the editor a second pass compares the stored rectangles with those
 * applied last.
 */
#include "scenefx/background_behavior.h"

#include <algorithm>

#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "core/members/member_register.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "scenefx/editor_objects.h"
#include "value/class_table.h"

namespace glimmora::scenefx {

// A name's position here is its Part value: a child called "top" is found at 3 and is kept in
// nodes_[Top].
const std::array<const char*, BackgroundBehavior::PartCount>& BackgroundBehavior::PartNames() {
  static const std::array<const char*, PartCount> names = {
      "center", "left", "right", "top", "bottom", "leftTop", "rightTop", "leftBottom", "rightBottom"};
  return names;
}

const std::array<const char*, BackgroundBehavior::PartCount>& BackgroundBehavior::RectNames() {
  static const std::array<const char*, PartCount> names = {
      "minSize",     "leftRect",     "rightRect",      "topRect",        "bottomRect",
      "leftTopRect", "rightTopRect", "leftBottomRect", "rightBottomRect"};
  return names;
}

namespace {

value::ClassPtr MakeBackgroundBehaviorRecord(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<BackgroundBehavior>(classes, "BackgroundBehavior");
  // Rect() reads the members back under these same names, so a renamed entry changes both the
  // declaration and the lookup.
  for (const char* name : BackgroundBehavior::RectNames()) core::MemberRegister(cls, name);
  return cls;
}

}  // namespace

void DescribeBackgroundBehaviorClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<BackgroundBehavior>(&MakeBackgroundBehaviorRecord);
}

const value::ClassPtr& BackgroundBehavior::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<BackgroundBehavior>();
}

std::shared_ptr<BGPartBehavior> BackgroundBehavior::GetPartBehavior(const tamrixcore::NodePtr& node) {
  if (IsGone(node)) return nullptr;
  auto script = node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
  if (!script) return nullptr;
  // A node may carry several scripts; the first instance that casts to BGPartBehavior wins, and an
  // instance of another class just fails the cast and is passed over.
  for (const auto& [key, instance] : *script->Instances())
    if (auto part = std::dynamic_pointer_cast<BGPartBehavior>(instance.asTable())) return part;
  return nullptr;
}

maths::vector2 BackgroundBehavior::Rect(Part p) const {
  return StoredRect(*this, RectNames()[p]);
}

void BackgroundBehavior::TakeText() {
  // The text sits on the parent of the background node, so both handles are cleared together when
  // that node is gone, and the update then does nothing.
  rootNode_ = IsGone(node_) ? nullptr : node_->GetParent();
  sdfComponent_ =
      rootNode_ ? rootNode_->GetComponentAs<tamrixcore::SDFTextComponent>(tamrixcore::CT_SDF_COM) : nullptr;
}

void BackgroundBehavior::_OnAwake() {
  node_ = rawget("Node").asHandleOf<tamrixcore::Node>();
  if (IsGone(node_)) return;
  for (const tamrixcore::NodePtr& child : node_->GetChildrens()) {
    const auto& names = PartNames();
    const auto found = std::find(names.begin(), names.end(), child->GetName());
    // Children with other names are ignored; of two children with the same name the later one is
    // kept.
    if (found != names.end()) nodes_[found - names.begin()] = child;
  }
  for (int p = 0; p < PartCount; ++p) parts_[p] = GetPartBehavior(nodes_[p]);
  // In Part order: the centre, then left and right, top and bottom, and the four corners.
  const int modes[PartCount] = {
      BGPartBehavior::Center,         BGPartBehavior::VerticalSide,   BGPartBehavior::VerticalSide,
      BGPartBehavior::HorizontalSide, BGPartBehavior::HorizontalSide, BGPartBehavior::Corner,
      BGPartBehavior::Corner,         BGPartBehavior::Corner,         BGPartBehavior::Corner};
  for (int p = 0; p < PartCount; ++p)
    if (parts_[p]) parts_[p]->SetScaleMode(modes[p]);
  // Corners get their size here because the layout only moves them; it never resizes them when the
  // text changes.
  for (Part corner : {LeftTop, RightTop, LeftBottom, RightBottom})
    if (parts_[corner]) parts_[corner]->ChangeSize(Rect(corner));
  TakeText();
}

void BackgroundBehavior::_OnStart() {
  TakeText();
}

void BackgroundBehavior::_OnUpdate(double) {
  if (IsGone(sdfComponent_)) return;
  uv_ = sdfComponent_->GetUnfixedRect();
  // lastSize_ starts at (0, 0), so the first layout waits for a text with a non-zero rectangle.
  // Outside the editor, a changed stored rectangle shows only once the text's size changes too.
  if (uv_ != lastSize_) {
    UpdateBackground(uv_);
    lastSize_ = uv_;
  }
  if (core::Flags().editor) ApplyEdited(uv_);
}

maths::vector3 BackgroundBehavior::PlaceOf(Part p, float w, float h) const {
  const maths::vector3 base =
      node_ && node_->GetTransform() ? node_->GetTransform()->GetLocalPosition() : maths::vector3(0.0f);
  const maths::vector2 r = Rect(p);
  // Halved because positions run from centre to centre: a side touches the text's edge at half the
  // text plus half its own thickness. With w = 200 and r.x = 20 the right part sits 110 layout
  // units from the middle, before scaling to node units.
  const float k = tamrixcore::kNodeUnitsPerLayoutUnit * 0.5f;
  switch (p) {
    case Left:
      return base + maths::vector3(-k * (w + r.x), 0, 0);
    case Right:
      return base + maths::vector3(k * (w + r.x), 0, 0);
    case Top:
      return base + maths::vector3(0, k * (h + r.y), 0);
    case Bottom:
      return base + maths::vector3(0, -k * (h + r.y), 0);
    case LeftTop:
      return base + maths::vector3(-k * (w + r.x), k * (h + r.y), 0);
    case RightTop:
      return base + maths::vector3(k * (w + r.x), k * (h + r.y), 0);
    case RightBottom:
      return base + maths::vector3(k * (w + r.x), -k * (h + r.y), 0);
    case LeftBottom:
      return base + maths::vector3(-k * (w + r.x), -k * (h + r.y), 0);
    default:
      return base;
  }
}

void BackgroundBehavior::UpdateBackground(const maths::vector2& textRect) {
  const maths::vector2 minimum = Rect(Center);
  // Each axis is raised on its own: a text of 300 x 20 with a minimum of 100 x 40 is laid out as
  // 300 x 40.
  const float w = std::max(textRect.x, minimum.x), h = std::max(textRect.y, minimum.y);
  if (parts_[Center]) parts_[Center]->ChangeSize({w, h});
  const maths::vector2 sizes[] = {
      {Rect(Left).x, h}, {Rect(Right).x, h}, {w, Rect(Top).y}, {w, Rect(Bottom).y}};
  for (Part side : {Left, Right, Top, Bottom}) {
    if (!parts_[side]) continue;
    // The index works because Left, Right, Top and Bottom are consecutive in Part, in the order of
    // sizes.
    parts_[side]->ChangeSize(sizes[side - Left]);
    parts_[side]->SetLocalPosition(PlaceOf(side, w, h));
  }
  for (Part corner : {LeftTop, RightTop, RightBottom, LeftBottom})
    if (parts_[corner]) parts_[corner]->SetLocalPosition(PlaceOf(corner, w, h));
}

void BackgroundBehavior::ApplyEdited(const maths::vector2& textRect) {
  const float w = textRect.x, h = textRect.y;
  // Center is left out, so an edited minSize takes effect at the next layout or GetMaxRect call,
  // not here.
  for (Part p : {Left, Right, Top, Bottom, LeftTop, RightTop, RightBottom, LeftBottom}) {
    const maths::vector2 r = Rect(p);
    if (r == lastRects_[p]) continue;
    // Noted before the part is checked, so an edit to a missing part is not looked at again every
    // frame.
    lastRects_[p] = r;
    if (!parts_[p]) continue;
    const bool side = p == Left || p == Right || p == Top || p == Bottom;
    const maths::vector2 size = !side                       ? r
                                : (p == Left || p == Right) ? maths::vector2(r.x, h)
                                                            : maths::vector2(w, r.y);
    parts_[p]->ChangeSize(size);
    parts_[p]->SetLocalPosition(PlaceOf(p, w, h));
  }
}

maths::vector2 BackgroundBehavior::GetMaxRect() {
  // Can be asked before awake or start has found the text, so the lookup is tried once more here.
  if (IsGone(sdfComponent_)) TakeText();
  if (IsGone(sdfComponent_)) return maths::vector2(0.0f);
  const maths::vector2 text = sdfComponent_->GetUnfixedRect();
  const maths::vector2 minimum = Rect(Center);
  const float w = std::max(text.x, minimum.x), h = std::max(text.y, minimum.y);
  // The widest of the three parts on an edge decides its margin: left parts of 10, 16 and 12 add
  // 16 to the width.
  const float left = std::max({Rect(Left).x, Rect(LeftTop).x, Rect(LeftBottom).x});
  const float right = std::max({Rect(Right).x, Rect(RightTop).x, Rect(RightBottom).x});
  const float bottom = std::max({Rect(Bottom).y, Rect(RightBottom).y, Rect(LeftBottom).y});
  const float top = std::max({Rect(Top).y, Rect(RightTop).y, Rect(LeftTop).y});
  return {w + left + right, h + bottom + top};
}

void RegisterBackgroundBehaviorFile(value::ClassTable& classes) {
  DescribeBackgroundBehaviorClass(classes);
  core::RegisterBehaviorClassFile<BackgroundBehavior>(kBackgroundBehaviorPath, classes);
}

}  // namespace glimmora::scenefx
