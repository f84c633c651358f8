// The registered members of the engine's classes, in the order member iteration gives them. Names
// are the ones scene bundles store; setters refuse values of the wrong kind with a logged error and
// leave the member as it was.
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/animation_state_machine_members.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/component_operations.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/head_track_component.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/morpher_component.h"
#include "platform/tamrixcore/particle_component.h"
#include "platform/tamrixcore/particles/gpu_emitter.h"
#include "platform/tamrixcore/particles/modifier_curve.h"
#include "platform/tamrixcore/particles/particle_affector.h"
#include "platform/tamrixcore/particles/particle_modifier.h"
#include "platform/tamrixcore/particles/particle_renderer.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/quad_vertex_metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/soft_body_component.h"
#include "platform/tamrixcore/spine_component.h"
#include "platform/tamrixcore/text_set.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/tamrixcore/value_convert.h"
#include "platform/tamrixcore/vr_camera_component.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/native_members.h"
#include "value/text_form.h"

namespace glimmora::tamrixcore {
namespace {

using value::MemberType;
using value::NativeType;
using value::Value;

// A setter that converts the value (an optional: nothing for the wrong kind) and hands it to `f`;
// it answers whether the value was taken.
template <class T, class C, class F>
std::function<bool(T&, const Value&)> SetConverted(C convert, F f) {
  // The returned setter keeps its own copies of convert and f, so it may outlive this call.
  // Conversion runs first and f is called only with a converted value; the answer tells whether
  // the conversion worked, and anything f decides about the value is not part of it. Members whose
  // own method can refuse a value write their setter by hand, as Radius does.
  return [convert, f](T& o, const Value& v) {
    auto converted = convert(v);
    if (converted) f(o, *converted);
    return converted.has_value();
  };
}

// Setter makers for the common kinds.
template <class T, class F>
std::function<bool(T&, const Value&)> SetBool(F f) {
  // T has to be named at the call, as in SetBool<Node>(...), because no argument carries it; F is
  // deduced from the lambda. The other makers below work the same way with another converter.
  return SetConverted<T>(ToBoolean, f);
}
template <class T, class F>
std::function<bool(T&, const Value&)> SetNumber(F f) {
  // The function receives the full double; members stored as float narrow it themselves with a
  // cast, so 0.1 arrives there as about 0.1000000015.
  return SetConverted<T>(ToNumber, f);
}
// Integer members take whole numbers only: a number with a fraction (or out of range) is refused,
// never truncated.
inline std::optional<int> ToWholeInt(const Value& v) {
  // asInteger answers with 64 bits, so the range is tested before narrowing: 2147483647 passes,
  // while 3000000000 gives nothing, which SetWhole turns into a refusal and an unchanged member.
  const std::optional<std::int64_t> i = v.asInteger();
  if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*i);
}
template <class T, class F>
std::function<bool(T&, const Value&)> SetWhole(F f) {
  return SetConverted<T>(ToWholeInt, f);
}
template <class T, class F>
std::function<bool(T&, const Value&)> SetText(F f) {
  return SetConverted<T>(AsText, f);
}
template <class T, class F>
std::function<bool(T&, const Value&)> SetPath(F f) {
  // Differs from SetText only by its converter, AsPath. FontPath, PicturePath, ShaderPath and a
  // texture's Path go through it; swapping it for SetText would skip that conversion.
  return SetConverted<T>(AsPath, f);
}
template <class T, class F>
std::function<bool(T&, const Value&)> SetVector3(F f) {
  return SetConverted<T>(ToVector3, f);
}
template <class T, class F>
std::function<bool(T&, const Value&)> SetMask(F f) {
  // Masks use all 64 bits, up to MC_MASK_EDITOR_CLOTHDEBUG_LAYER in bit 63, while a double holds
  // 53 bits exactly: bit 63 together with bit 0 would lose bit 0. So masks do not pass through
  // SetNumber or SetWhole, and their getters answer with LayerValue under DT_STRING.
  return SetConverted<T>(ToLayerMask, f);
}

Value Text(const std::string& s) {
  return Value(s);
}

// A box as a value: a table with Min and Max, or absent for an empty box.
Value BoxValue(const BoundingBox& box) {
  // Absent stands for the empty box in both directions: ToBox reads it back as a fresh
  // BoundingBox, so an empty box survives being stored and loaded.
  if (box.empty) return Value();
  auto t = value::Table::Make();
  t->rawset("Min", Value(box.min));
  t->rawset("Max", Value(box.max));
  return Value(t);
}
std::optional<BoundingBox> ToBox(const Value& v) {
  if (v.isAbsent()) return BoundingBox{};
  auto t = v.asTable();
  if (!t) return std::nullopt;
  // Both corners are required. A table with Min alone is refused as a whole, so no box is built
  // from half of its data.
  auto min = ToVector3(t->rawget("Min")), max = ToVector3(t->rawget("Max"));
  if (!min || !max) return std::nullopt;
  BoundingBox box;
  box.Add(*min);
  box.Add(*max);
  return box;
}

Value MetadataValue(const MetadataPtr& m) {
  // The pointer cast shares ownership with m, so the value wraps the same description object and
  // not a copy. The const is dropped because the setter of SourceMetadata asks for handles to
  // plain IMetadata.
  return Value(std::const_pointer_cast<IMetadata>(m));
}

// Member order in these chains is behaviour, not layout: iteration follows it, and some setters
// depend on what was assigned before them. A new member belongs where its prerequisites are
// already set.
void BindNode(value::ClassTable& classes) {
  value::ClassBuilder<Node>(classes)
      .Method("GetChildrens",
              [](const Node& n) {
                // A new table on each call, so a script may alter or keep it without touching the
                // node's own list. The children inside are the nodes themselves.
                auto list = value::Table::Make();
                for (const NodePtr& child : n.GetChildrens()) list->push(Value(child));
                return list;
              })
      .Member(
          "Name", NativeType::DT_STRING, [](const Node& n) { return Text(n.GetName()); },
          SetText<Node>([](Node& n, const std::string& s) { n.SetName(s); }))
      .Member(
          "Active", NativeType::DT_BOOL, [](const Node& n) { return value::Bool(n.Active()); },
          SetBool<Node>([](Node& n, bool b) { n.SetActive(b); }))
      .Member(
          "Layer", NativeType::DT_STRING, [](const Node& n) { return LayerValue(n.Layer()); },
          SetMask<Node>([](Node& n, LayerMask m) { n.SetLayer(m); }))
      .Member(
          "PrefabPath", NativeType::DT_STRING, [](const Node& n) { return Text(n.GetPrefabPath()); },
          SetText<Node>([](Node& n, const std::string& s) { n.SetPrefabPath(s); }))
      // The node's components by component type number; assigning a map takes the node's own
      // components as they are (the bundle reader has filled them in place).
      .Member(
          "Components", NativeType::DT_OBJECT, [](const Node& n) { return n.Components(); },
          [](Node& n, const Value& v) {
            // The map is only checked. Each entry must be a component whose host is this very
            // node, so a component of another node cannot be brought in this way; the first entry
            // that fails refuses the map. An empty table passes, and the keys are not looked at.
            auto map = v.asTable();
            if (!map) return false;
            for (const auto& [key, value] : *map) {
              // asHandleOf answers null for anything that is not a component, so the null test has
              // to stand before GetHostNode is called.
              auto component = value.asHandleOf<IComponent>();
              if (!component || component->GetHostNode().get() != &n) return false;
            }
            // Nothing is stored on success: the components already sit in the node.
            return true;
          })
      // The children in order; assigning nodes attaches them under this node.
      .Member(
          "ChildNodes", NativeType::DT_OBJECT, [](const Node& n) { return n.ChildNodes(); },
          [](Node& n, const Value& v) { return n.AttachChildNodes(v.asTable()); })
      // Both as their getters fill them, without the table.
      .Parts("Components",
             [](const Node& n, const value::NativeMember::PartVisitor& visit) {
               // Each component is visited with its type number as key, so one of type
               // CT_TRANSFORM comes with 100 and one of type CT_CAMERA with 102. Empty pointers
               // are passed over.
               for (const auto& c : n.GetComponents())
                 if (c) visit(value::Int(static_cast<std::int64_t>(c->GetComponentType())), Value(c));
             })
      .Parts("ChildNodes",
             [](const Node& n, const value::NativeMember::PartVisitor& visit) {
               // Counts only the children that are visited: with a child, an empty pointer and
               // another child, the keys are 1 and 2, without a gap.
               std::int64_t position = 0;
               for (const auto& c : n.GetChildrens())
                 if (c) visit(value::Int(++position), Value(c));
             })
      // The layout of a stored node; the readers choose by it.
      .Member("Version", NativeType::DT_INT, [](const Node&) { return value::Int(Node::kVersion); })
      .Method("GetEditorUIType", [](const Node& n) { return static_cast<std::int64_t>(n.GetEditorUIType()); })
      .Method("SetEditorUIType",
              [](Node& n, std::int64_t type) { n.SetEditorUIType(type == UNVISUAL ? UNVISUAL : VISUAL); });
  // Sequence goes through SetWhole, so 1.5 is refused and the scene keeps its number. Name and
  // Sequence call the scene's own setters instead of writing fields.
  value::ClassBuilder<Scene>(classes)
      .Member(
          "Name", NativeType::DT_STRING, [](const Scene& s) { return Text(s.GetName()); },
          SetText<Scene>([](Scene& s, const std::string& name) { s.SetName(name); }))
      // Read-only: the readers rebuild the root node in place.
      .Member("RootNode", NativeType::DT_OBJECT, [](const Scene& s) { return Value(s.GetRootNode()); })
      .Member(
          "Sequence", NativeType::DT_INT, [](const Scene& s) { return value::Int(s.GetSequence()); },
          SetWhole<Scene>([](Scene& s, int d) { s.SetSequence(d); }));
  // Text and FontSize are bound straight to their fields. Size and FontPath spell out getter and
  // setter, since they need ToVector2 and AsPath in between.
  value::ClassBuilder<TextNode>(classes)
      .Member("Text", &TextNode::Text)
      .Member("FontSize", &TextNode::FontSize)
      .Member(
          "Size", NativeType::DT_VECTOR, [](const TextNode& n) { return Value(n.Size); },
          SetConverted<TextNode>(ToVector2, [](TextNode& n, const maths::vector2& s) { n.Size = s; }))
      .Member(
          "FontPath", NativeType::DT_STRING, [](const TextNode& n) { return Text(n.FontPath); },
          SetPath<TextNode>([](TextNode& n, const std::string& s) { n.FontPath = s; }));
  value::ClassBuilder<SDFTextNode>(classes)
      .Member(
          "PicturePath", NativeType::DT_STRING, [](const SDFTextNode& n) { return Text(n.PicturePath); },
          SetPath<SDFTextNode>([](SDFTextNode& n, const std::string& s) { n.PicturePath = s; }))
      .Member(
          "Italic", NativeType::DT_BOOL, [](const SDFTextNode& n) { return value::Bool(n.Italic); },
          SetBool<SDFTextNode>([](SDFTextNode& n, bool b) { n.Italic = b; }));
}

template <class T>
std::function<bool(T&, const Value&)> SetInt(int T::*field) {
  // Keeps a pointer to the member, not to an object: the object arrives with each call, so one
  // setter serves every instance of T. The whole-number and range rules of SetWhole apply.
  return SetWhole<T>([field](T& o, int d) { o.*field = d; });
}
template <class T>
std::function<bool(T&, const Value&)> SetDouble(double T::*field) {
  return SetNumber<T>([field](T& o, double d) { o.*field = d; });
}
template <class T>
std::function<bool(T&, const Value&)> SetFlag(bool T::*field) {
  return SetBool<T>([field](T& o, bool b) { o.*field = b; });
}

// A colour constant of a colour distribution: read as a copy, assigned back from a colour object.
Value ColorCopy(const maths::vector4& rgba) {
  // Each read makes a new ParticleColor. Changing r on it leaves the distribution as it was until
  // the colour is assigned back, which copies the four channels in through SetColor.
  return Value(std::make_shared<ParticleColor>(rgba));
}
std::function<bool(ColorDistribution&, const Value&)> SetColor(maths::vector4 ColorDistribution::*field) {
  return [field](ColorDistribution& d, const Value& v) {
    // Takes only a ParticleColor; a plain table is refused. The channels are copied and the handle
    // is not kept, so later changes to that colour object do not reach the distribution.
    auto color = v.asHandleOf<ParticleColor>();
    if (!color) return false;
    d.*field = color->Rgba;
    return true;
  };
}

// Curves, gradients and nested distributions are given out as handles without a setter: they are
// changed in place through the handle, not replaced. The constant colours are the exception, since
// they are plain vectors inside the distribution and are copied both ways.
void BindParticleParts(value::ClassTable& classes) {
  value::ClassBuilder<ParticleCurve>(classes)
      .Member("Mode", &ParticleCurve::Mode)
      .Member("Scale", &ParticleCurve::Scale);
  value::ClassBuilder<ColorGradient>(classes).Member("Mode", &ColorGradient::Mode);
  value::ClassBuilder<ParticleColor> color(classes);
  const char* channels[] = {"r", "g", "b", "a"};
  // i is captured by value because the getters and setters run after this loop has ended; a
  // reference would point at a dead variable. The names follow the order of Rgba, from "r" at
  // index 0 to "a" at index 3.
  for (int i = 0; i < 4; ++i) {
    color.Member(
        channels[i], NativeType::DT_FLOAT, [i](const ParticleColor& c) { return value::Num(c.Rgba[i]); },
        SetNumber<ParticleColor>([i](ParticleColor& c, double d) { c.Rgba[i] = static_cast<float>(d); }));
  }
  value::ClassBuilder<ParticleDistribution>(classes)
      .Member("Type", &ParticleDistribution::DistributionType)
      .Member("MinValue", &ParticleDistribution::MinValue)
      .Member("MaxValue", &ParticleDistribution::MaxValue)
      .Member("ConstMinValue", &ParticleDistribution::ConstMinValue)
      .Member("ConstMaxValue", &ParticleDistribution::ConstMaxValue)
      .Member("MinCurve", NativeType::DT_OBJECT,
              [](const ParticleDistribution& d) { return Value(d.MinCurve); })
      .Member("MaxCurve", NativeType::DT_OBJECT,
              [](const ParticleDistribution& d) { return Value(d.MaxCurve); });
  value::ClassBuilder<ColorDistribution>(classes)
      .Member("Type", &ColorDistribution::DistributionType)
      .Member(
          "ConstMinValue", NativeType::DT_OBJECT,
          [](const ColorDistribution& d) { return ColorCopy(d.ConstMinValue); },
          SetColor(&ColorDistribution::ConstMinValue))
      .Member(
          "ConstMaxValue", NativeType::DT_OBJECT,
          [](const ColorDistribution& d) { return ColorCopy(d.ConstMaxValue); },
          SetColor(&ColorDistribution::ConstMaxValue))
      .Member("MinGradient", NativeType::DT_OBJECT,
              [](const ColorDistribution& d) { return Value(d.MinGradient); })
      .Member("MaxGradient", NativeType::DT_OBJECT,
              [](const ColorDistribution& d) { return Value(d.MaxGradient); })
      .Member("MinAlphaCurve", NativeType::DT_OBJECT,
              [](const ColorDistribution& d) { return Value(d.MinAlphaCurve); })
      .Member("MaxAlphaCurve", NativeType::DT_OBJECT,
              [](const ColorDistribution& d) { return Value(d.MaxAlphaCurve); });
  // The radius comes before the shape: a record read in member order alone would lose it.
  value::ClassBuilder<ParticleEmitter>(classes)
      .Member(
          "Radius", NativeType::DT_FLOAT, [](const ParticleEmitter& e) { return value::Num(e.Radius); },
          [](ParticleEmitter& e, const Value& v) {
            // SetRadius has a verdict of its own, and the answer has to carry it; SetNumber would
            // report only that the value was a number. The test of n comes first, so an empty
            // optional is not dereferenced.
            auto n = ToNumber(v);
            return n && e.SetRadius(*n);
          })
      .Member("EmitterShapeType", &ParticleEmitter::EmitterShapeType)
      .Member("Rate", &ParticleEmitter::Rate)
      .Member("StartSize", NativeType::DT_OBJECT, [](const ParticleEmitter& e) { return Value(e.StartSize); })
      .Member("StartColor", NativeType::DT_OBJECT,
              [](const ParticleEmitter& e) { return Value(e.StartColor); })
      .Member("StartLifetime", NativeType::DT_OBJECT,
              [](const ParticleEmitter& e) { return Value(e.StartLifetime); })
      .Member("StartSpeed", NativeType::DT_OBJECT,
              [](const ParticleEmitter& e) { return Value(e.StartSpeed); })
      .Member("EmissionRateOverTime", NativeType::DT_OBJECT,
              [](const ParticleEmitter& e) { return Value(e.EmissionRateOverTime); })
      .Member("EmissionRateOverDistance", NativeType::DT_OBJECT,
              [](const ParticleEmitter& e) { return Value(e.EmissionRateOverDistance); });
}

// The script instances of a script or blueprint component, by the key they were stored under.
template <class T>
void BindInstances(value::ClassTable& classes) {
  // One template serves ScriptComponent and BlueprintComponent, both bound from BindLights. T
  // needs Instances() and a SetInstances() that takes a table.
  value::ClassBuilder<T>(classes).Member(
      "Instances", NativeType::DT_OBJECT, [](const T& s) { return Value(s.Instances()); },
      [](T& s, const Value& v) {
        // Only a table is taken, so assigning nothing does not clear the instances; an empty table
        // does get through and replaces them.
        if (!v.isTable()) return false;
        s.SetInstances(v.asTable());
        return true;
      });
}

// Every component's activity, and the transform.
void BindTransforms(value::ClassTable& classes) {
  // Bound on the base class IComponent, so a new component class does not add an Active member of
  // its own.
  value::ClassBuilder<IComponent>(classes).Member(
      "Active", NativeType::DT_BOOL, [](const IComponent& c) { return value::Bool(c.Active()); },
      SetBool<IComponent>([](IComponent& c, bool b) { c.SetActive(b); }));
  // All three members are declared DT_VECTOR, but LocalRotation is converted by ToQuaternion while
  // the other two use ToVector3, so the declared kind does not tell which conversion runs.
  value::ClassBuilder<TransformComponent>(classes)
      .Member(
          "LocalPosition", NativeType::DT_VECTOR,
          [](const TransformComponent& t) { return Value(t.GetLocalPosition()); },
          SetVector3<TransformComponent>(
              [](TransformComponent& t, const maths::vector3& p) { t.SetLocalPosition(p); }))
      .Member(
          "LocalRotation", NativeType::DT_VECTOR,
          [](const TransformComponent& t) { return Value(t.GetLocalRotation()); },
          SetConverted<TransformComponent>(
              ToQuaternion, [](TransformComponent& t, const maths::Quaternion& q) { t.SetLocalRotation(q); }))
      .Member(
          "LocalScale", NativeType::DT_VECTOR,
          [](const TransformComponent& t) { return Value(t.GetLocalScale()); },
          SetVector3<TransformComponent>(
              [](TransformComponent& t, const maths::vector3& s) { t.SetLocalScale(s); }));
}

// The render component.
void BindRenders(value::ClassTable& classes) {
  // Render members mix plain settings with two that act on other objects: MaterialEntities places
  // materials in the render, and MeshPath pushes a mesh description. Assigning those does its work
  // at once rather than only storing a value.
  value::ClassBuilder<RenderComponent>(classes)
      .Method("GetMaterialEntities",
              [](const RenderComponent& r) {
                auto list = value::Table::Make();
                for (const MaterialPtr& material : r.MaterialEntities()) list->push(Value(material));
                return list;
              })
      // (material index from 1) -> the list of parameter names, the table name -> value.
      .Method("GetUniformParameter",
              [](const RenderComponent& r, std::int64_t index) {
                // held is a local copy that both loops read. Names go into a list, which keeps
                // their order, and values into a table for lookup by name; the script receives the
                // two as separate results.
                const RenderComponent::UniformParameters held = r.GetUniformParameter(index);
                auto names = value::Table::Make();
                auto values = value::Table::Make();
                for (const std::string& name : held.names) names->push(Value(name));
                for (const auto& [name, v] : held.values) values->rawset(Value(name), v);
                return value::Values{Value(names), Value(values)};
              })
      .Member(
          "Sequence", NativeType::DT_INT,
          [](const RenderComponent& r) { return value::Int(r.GetSequence()); },
          SetWhole<RenderComponent>([](RenderComponent& r, int d) { r.SetSequence(d); }))
      .Member(
          "RenderOrder", NativeType::DT_INT,
          [](const RenderComponent& r) { return value::Int(r.GetRenderOrder()); },
          SetWhole<RenderComponent>([](RenderComponent& r, int d) { r.SetRenderOrder(d); }))
      .Member(
          "RenderMode", NativeType::DT_INT,
          [](const RenderComponent& r) { return value::Int(r.GetRenderMode()); },
          SetNumber<RenderComponent>(
              [](RenderComponent& r, double d) { r.SetRenderMode(static_cast<RenderMode>(d)); }))
      .Member(
          "RenderProperty", NativeType::DT_INT,
          [](const RenderComponent& r) { return value::Int(r.RenderProperties()); },
          SetWhole<RenderComponent>([](RenderComponent& r, int d) {
            // Clears every bit (~0) first, so the assigned number replaces the mask instead of
            // joining it: with 3 (RP_SHOW and RP_CULL) held, assigning 4 (RP_SHADOW_CASTER) gives
            // 4 and not 7.
            r.EraseRenderProperty(~0);
            r.SetRenderProperty(d);
          }))
      .Member(
          "ResourceType", NativeType::DT_INT,
          [](const RenderComponent& r) { return value::Int(r.GetResourceType()); },
          SetWhole<RenderComponent>([](RenderComponent& r, int d) { r.SetResourceType(d); }))
      .Member(
          "MaterialEntities", NativeType::DT_OBJECT,
          [](const RenderComponent& r) {
            auto list = value::Table::Make();
            for (const auto& m : r.MaterialEntities()) list->push(Value(m));
            return Value(list);
          },
          [](RenderComponent& r, const Value& v) {
            // The listed materials take their positions (counted from 1); other entries are skipped.
            const value::Table* list = v.tablePointer();
            if (!list) return false;
            // The position is capped at one past the last material held, and the size is read
            // again on each pass because ChangeMaterial may have added one. On a render without
            // materials, a list of a material, a number and another material gives position 1,
            // then a skip, then min(3, 2) = 2, so the skipped entry leaves no hole.
            for (std::int64_t i = 1; i <= list->length(); ++i)
              if (auto m = list->at(i).asHandleOf<MaterialEntity>())
                r.ChangeMaterial(
                    m, std::min<std::int64_t>(i, static_cast<std::int64_t>(r.MaterialEntities().size()) + 1));
            // Materials beyond the end of the list are left in place, as nothing here removes one.
            return true;
          })
      // The mesh file the render draws (none for meshes given as streams); setting it pushes the file.
      .Member(
          "MeshPath", NativeType::DT_STRING, [](const RenderComponent& r) { return Text(r.GetMeshPath()); },
          SetText<RenderComponent>([](RenderComponent& r, const std::string& path) {
            r.PushMetadata(std::make_shared<MeshFileMetadata>(path));
          }))
      .Member(
          "BindBox", NativeType::DT_OBJECT, [](const RenderComponent& r) { return BoxValue(r.GetBindBox()); },
          SetConverted<RenderComponent>(ToBox,
                                        [](RenderComponent& r, const BoundingBox& b) { r.SetBindBox(b); }))
      .Member(
          "OriginalBindBox", NativeType::DT_OBJECT,
          [](const RenderComponent& r) { return BoxValue(r.GetOriginalBindBox()); },
          SetConverted<RenderComponent>(
              ToBox, [](RenderComponent& r, const BoundingBox& b) { r.SetOriginalBindBox(b); }));
}

// The camera component.
void BindCameras(value::ClassTable& classes) {
  // LayerMask uses the same conversions as the Layer of Node, so a mask read from one can be
  // assigned to the other; a camera draws a node when the two share a bit.
  value::ClassBuilder<CameraComponent>(classes)
      .Member(
          "Sequence", NativeType::DT_INT,
          [](const CameraComponent& c) { return value::Int(c.GetSequence()); },
          SetWhole<CameraComponent>([](CameraComponent& c, int d) { c.SetSequence(d); }))
      .Member(
          "SequenceCulling", NativeType::DT_BOOL,
          [](const CameraComponent& c) { return value::Bool(c.GetSequenceCulling()); },
          SetBool<CameraComponent>([](CameraComponent& c, bool b) { c.SetSequenceCulling(b); }))
      .Member(
          "LayerMask", NativeType::DT_STRING,
          [](const CameraComponent& c) { return LayerValue(c.GetLayerMask()); },
          SetMask<CameraComponent>([](CameraComponent& c, LayerMask m) { c.SetLayerMask(m); }))
      .Member(
          "ClearColor", NativeType::DT_VECTOR,
          [](const CameraComponent& c) { return Value(c.GetClearColor()); },
          SetConverted<CameraComponent>(
              ToColor, [](CameraComponent& c, const maths::Color& col) { c.SetClearColor(col); }))
      .Member(
          "ColorAttachmentCount", NativeType::DT_INT,
          [](const CameraComponent& c) { return value::Int(c.GetColorAttachmentCount()); },
          SetWhole<CameraComponent>([](CameraComponent& c, int d) { c.SetColorAttachmentCount(d); }))
      .Member(
          "ClearFlag", NativeType::DT_INT,
          [](const CameraComponent& c) { return value::Int(c.GetClearFlag()); },
          SetWhole<CameraComponent>([](CameraComponent& c, int d) { c.SetClearFlag(d); }))
      // The projection, so that a stored camera sees as it was authored.
      .Member(
          "ProjectionType", NativeType::DT_INT,
          [](const CameraComponent& c) { return value::Int(c.GetProjectionType()); },
          SetWhole<CameraComponent>([](CameraComponent& c, int d) {
            // The range is tested before the cast, so no number outside PJ_NONE (0) to
            // PJ_REAL_CAMERA (3) becomes a ProjectionType. A whole number such as 7 leaves the
            // projection as it was, yet the setter answers true, because the answer covers only
            // the conversion to int.
            if (d >= PJ_NONE && d <= PJ_REAL_CAMERA) c.SetProjectionType(static_cast<ProjectionType>(d));
          }))
      .Member(
          "Fov", NativeType::DT_FLOAT, [](const CameraComponent& c) { return value::Num(c.GetFov()); },
          SetNumber<CameraComponent>([](CameraComponent& c, double d) { c.SetFov(static_cast<float>(d)); }))
      .Member(
          "Aspect", NativeType::DT_FLOAT, [](const CameraComponent& c) { return value::Num(c.GetAspect()); },
          SetNumber<CameraComponent>(
              [](CameraComponent& c, double d) { c.SetAspect(static_cast<float>(d)); }))
      .Member(
          "OrthographicWidth", NativeType::DT_FLOAT,
          [](const CameraComponent& c) { return value::Num(c.GetOrthographicWidth()); },
          SetNumber<CameraComponent>(
              [](CameraComponent& c, double d) { c.SetOrthographicWidth(static_cast<float>(d)); }))
      .Member(
          "OrthographicHeight", NativeType::DT_FLOAT,
          [](const CameraComponent& c) { return value::Num(c.GetOrthographicHeight()); },
          SetNumber<CameraComponent>(
              [](CameraComponent& c, double d) { c.SetOrthographicHeight(static_cast<float>(d)); }))
      .Member(
          "Near", NativeType::DT_FLOAT, [](const CameraComponent& c) { return value::Num(c.GetNear()); },
          SetNumber<CameraComponent>([](CameraComponent& c, double d) { c.SetNear(static_cast<float>(d)); }))
      .Member(
          "Far", NativeType::DT_FLOAT, [](const CameraComponent& c) { return value::Num(c.GetFar()); },
          SetNumber<CameraComponent>([](CameraComponent& c, double d) { c.SetFar(static_cast<float>(d)); }))
      .Member(
          "Activated", NativeType::DT_BOOL,
          [](const CameraComponent& c) { return value::Bool(c.isActivated()); },
          SetBool<CameraComponent>([](CameraComponent& c, bool b) { b ? c.Activate() : c.Deactivate(); }))
      // The camera's post effects as entries of PostEffect (the entity) and Status (attached: true for
      // every effect the camera holds; whether it runs is the effect's own Active); assigning a list
      // attaches the effects of the entries whose Status is true.
      .Member(
          "PosteffctList", NativeType::DT_OBJECT,
          [](const CameraComponent& c) {
            // The entries are built for this call: setting Status in one of them has no effect on
            // the camera until the list is assigned.
            auto list = value::Table::Make();
            for (const auto& e : c.PostEffects()) {
              auto entry = value::Table::Make();
              entry->rawset("PostEffect", Value(e));
              entry->rawset("Status", value::Bool(true));
              list->push(Value(entry));
            }
            return Value(list);
          },
          [](CameraComponent& c, const Value& v) {
            auto list = v.asTable();
            if (!list) return false;
            // Walks the list in order, so effects are attached in list order. Effects already on
            // the camera are not detached here, which makes assigning a list an addition: an empty
            // list changes nothing.
            for (std::int64_t i = 1; i <= list->length(); ++i) {
              auto entry = list->rawget(i).asTable();
              // Only a Status of exactly true counts. An entry that is not a table, or whose
              // Status is missing or false, is passed over without refusing the rest.
              if (!entry || entry->rawget("Status").asBoolean() != true) continue;
              if (auto effect = entry->rawget("PostEffect").asHandleOf<PostEffectEntity>())
                c.AttachPostEffect(effect);
            }
            return true;
          });
}

// The camera's past frames and its post effects as a plain list.
void BindCameraFrames(value::ClassTable& classes) {
  // A second builder on CameraComponent adds to what BindCameras bound. BindComponents calls this
  // function right after that one, so these members come behind the first group.
  // PosteffectEntities gives the effects directly, without the Status entries of PosteffctList,
  // and has no setter.
  value::ClassBuilder<CameraComponent>(classes)
      .Member(
          "IsReserveFrames", NativeType::DT_BOOL,
          [](const CameraComponent& c) { return value::Bool(c.IsReserveFrames()); },
          SetBool<CameraComponent>([](CameraComponent& c, bool b) { c.SetReserveFrames(b); }))
      .Member("PosteffectEntities", NativeType::DT_OBJECT, [](const CameraComponent& c) {
        auto list = value::Table::Make();
        for (const auto& e : c.PostEffects()) list->push(Value(e));
        return Value(list);
      });
}

// The light component.
void BindLights(value::ClassTable& classes) {
  // Color is converted by ToVector3, unlike the camera's ClearColor, which goes through ToColor.
  // IsOverrideShadowSetting is bound straight to its field.
  value::ClassBuilder<LightComponent>(classes)
      .Member(
          "LightType", NativeType::DT_INT,
          [](const LightComponent& l) { return value::Int(l.GetLightType()); },
          SetNumber<LightComponent>(
              [](LightComponent& l, double d) { l.SetLightType(static_cast<LightType>(d)); }))
      .Member("IsOverrideShadowSetting", &LightComponent::IsOverrideShadowSetting)
      .Member(
          "Color", NativeType::DT_VECTOR, [](const LightComponent& l) { return Value(l.GetColor()); },
          SetVector3<LightComponent>([](LightComponent& l, const maths::vector3& c) { l.SetColor(c); }))
      .Member(
          "Intensity", NativeType::DT_FLOAT,
          [](const LightComponent& l) { return value::Num(l.GetIntensity()); },
          SetNumber<LightComponent>(
              [](LightComponent& l, double d) { l.SetIntensity(static_cast<float>(d)); }))
      .Member(
          "Range", NativeType::DT_FLOAT, [](const LightComponent& l) { return value::Num(l.GetRange()); },
          SetNumber<LightComponent>([](LightComponent& l, double d) { l.SetRange(static_cast<float>(d)); }))
      .Member(
          "LightAngle", NativeType::DT_FLOAT,
          [](const LightComponent& l) { return value::Num(l.GetLightAngle()); },
          SetNumber<LightComponent>(
              [](LightComponent& l, double d) { l.SetLightAngle(static_cast<float>(d)); }));
  // The script and blueprint components are bound here too, although the function is named for
  // lights, so a change to their members belongs in this place.
  BindInstances<ScriptComponent>(classes);
  BindInstances<BlueprintComponent>(classes);
  value::ClassBuilder<ScriptComponent>(classes).Method("GetScript",
                                                       [](const ScriptComponent& s, const Value& path) {
                                                         // The path is taken as a Value so that its kind can
                                                         // be tested here: anything but text answers absent,
                                                         // and GetScript is not called.
                                                         const std::string* text = path.asString();
                                                         return text ? s.GetScript(*text) : Value();
                                                       });
}

// Key-frame and frame animations.
void BindAnimations(value::ClassTable& classes) {
  // Loop, Speed and PlayType live in the component's clock, not in fields of the component, so
  // these members read and write the clock's own state and keep no second copy.
  value::ClassBuilder<AnimationComponent>(classes)
      .Member("AutoPlay", &AnimationComponent::AutoPlay)
      .Member(
          "Loop", NativeType::DT_BOOL,
          [](const AnimationComponent& a) { return value::Bool(a.Clock().Loop); },
          SetBool<AnimationComponent>([](AnimationComponent& a, bool b) { a.Clock().Loop = b; }))
      .Member(
          "Speed", NativeType::DT_FLOAT,
          [](const AnimationComponent& a) { return value::Num(a.Clock().Speed); },
          SetNumber<AnimationComponent>([](AnimationComponent& a, double d) { a.Clock().Speed = d; }))
      .Member(
          "PlayType", NativeType::DT_INT,
          [](const AnimationComponent& a) { return value::Int(a.Clock().Direction); },
          SetWhole<AnimationComponent>([](AnimationComponent& a, int d) {
            // Anything but 1 (PT_BACKWARD) counts as forward, so 7 or -1 gives PT_FORWARD and no
            // other number reaches the clock from here.
            a.Clock().Direction = d == PT_BACKWARD ? PT_BACKWARD : PT_FORWARD;
          }))
      // The key-frame files the component plays (each clip is named by its file), in the order given.
      .Member(
          "AnimationFiles", NativeType::DT_OBJECT,
          [](const AnimationComponent& a) {
            value::TablePtr list = value::Table::Make();
            for (const std::string& path : a.GetAnimationFiles()) list->push(Text(path));
            return value::Value(list);
          },
          [](AnimationComponent& a, const value::Value& v) {
            const value::Table* list = v.tablePointer();
            if (!list) return false;
            // Entries that are not text are dropped: a list of "a", 5 and "b" gives two paths. The
            // component gets the complete list in one call, and an empty list hands over no files.
            std::vector<std::string> paths;
            for (std::int64_t i = 1; i <= list->length(); ++i)
              if (const std::string* path = list->at(i).asString()) paths.push_back(*path);
            a.SetAnimationFiles(paths);
            return true;
          });
  BindStateMachines(classes);
  // Frame count and frame rate are set together by SetFrames, so each setter passes the other's
  // current value along: with 30 frames at rate 15, assigning FrameRate 25 calls SetFrames(30,
  // 25). AutoPlay is bound after both, since its setter looks at the frame count.
  value::ClassBuilder<FrameAnimationEntity>(classes)
      .Member("autoShowHideRenders", &FrameAnimationEntity::autoShowHideRenders)
      .Member(
          "Loop", NativeType::DT_BOOL,
          [](const FrameAnimationEntity& e) { return value::Bool(e.Clock().Loop); },
          SetBool<FrameAnimationEntity>([](FrameAnimationEntity& e, bool b) { e.Clock().Loop = b; }))
      .Member(
          "Frames", NativeType::DT_INT,
          [](const FrameAnimationEntity& e) { return value::Int(e.Clock().Frames()); },
          SetWhole<FrameAnimationEntity>(
              [](FrameAnimationEntity& e, int n) { e.Clock().SetFrames(n, e.Clock().FrameRate()); }))
      .Member(
          "FrameRate", NativeType::DT_FLOAT,
          [](const FrameAnimationEntity& e) { return value::Num(e.Clock().FrameRate()); },
          SetNumber<FrameAnimationEntity>(
              [](FrameAnimationEntity& e, double r) { e.Clock().SetFrames(e.Clock().Frames(), r); }))
      .Member(
          "AutoPlay", NativeType::DT_BOOL,
          [](const FrameAnimationEntity& e) { return value::Bool(e.AutoPlay); },
          SetBool<FrameAnimationEntity>([](FrameAnimationEntity& e, bool b) {
            // The flag is stored in every case; the clock is started now only when it has frames.
            // Assigned before Frames, the flag starts nothing at this point, and assigning false
            // does not stop a clock that runs.
            e.AutoPlay = b;
            if (b && e.Clock().Frames() > 0) e.Clock().Play();
          }));
  // A stored model's skeleton file (read when its bundle has filled it) and its skin's kind.
  value::ClassBuilder<SkeletonComponent>(classes)
      .Member("SkinningKind", &SkeletonComponent::SkinningKind)
      .Member(
          "SkeletonPath", NativeType::DT_STRING,
          [](const SkeletonComponent& s) { return Text(s.SkeletonPath()); },
          SetText<SkeletonComponent>([](SkeletonComponent& s, const std::string& path) {
            // SkinningKind is copied into the description at this moment, which is why it has to
            // be bound before SkeletonPath: a record read in member order sets the kind first, and
            // a kind assigned later is not in the description already pushed.
            s.PushMetadata(std::make_shared<SkeletonFileMetaData>(s.SkinningKind, 0, path));
          }));
  value::ClassBuilder<SkinComponent>(classes).Member("HasScale", &SkinComponent::HasScale);
  value::ClassBuilder<FrameAnimationComponent>(classes).Member(
      "aniEntityArray", NativeType::DT_OBJECT,
      [](const FrameAnimationComponent& f) { return f.aniEntityArray(); },
      [](FrameAnimationComponent& f, const Value& v) {
        // The value is handed on as it came and the answer is true, so no kind is refused at this
        // point.
        f.SetAniEntityArray(v);
        return true;
      });
}

// Rigid bodies, particles, morphers, head tracking and audio.
void BindBodiesAndEffects(value::ClassTable& classes) {
  value::ClassBuilder<RigidBodyComponent>(classes)
      .Member(
          "Shape", NativeType::DT_INT, [](const RigidBodyComponent& r) { return value::Int(r.Shape); },
          SetNumber<RigidBodyComponent>(
              [](RigidBodyComponent& r, double d) { r.Shape = static_cast<CollisionShapeType>(d); }))
      .Member(
          "Mass", NativeType::DT_FLOAT, [](const RigidBodyComponent& r) { return value::Num(r.Mass); },
          [](RigidBodyComponent& r, const Value& v) {
            auto n = ToNumber(v);
            // Written as !(n >= 0) and not as n < 0, this refuses a value that is not a number
            // too, since every ordered comparison with it is false. Zero is accepted; -1 is
            // refused and Mass stays as it was.
            if (!n || !(*n >= 0.0)) return false;
            r.Mass = *n;
            return true;
          })
      .Member("UseGravity", &RigidBodyComponent::UseGravity)
      .Member("IsKinematic", &RigidBodyComponent::IsKinematic);
  // PaticleVersion, like PosteffctList on the camera, is spelled as stored scenes spell it.
  // Correcting the spelling would leave those records without a member to go to.
  value::ClassBuilder<ParticleComponent>(classes)
      .Member("AutoPlay", &ParticleComponent::AutoPlay)
      .Member(
          "Path", NativeType::DT_STRING, [](const ParticleComponent& p) { return Text(p.Path); },
          SetText<ParticleComponent>([](ParticleComponent& p, const std::string& s) { p.Path = s; }))
      .Member("PaticleVersion", &ParticleComponent::PaticleVersion)
      .Member("Emitter", NativeType::DT_OBJECT,
              [](const ParticleComponent& p) { return Value(p.Emitter()); });
  // The emitter handed out above has members of its own, bound here together with its
  // distributions and curves.
  BindParticleParts(classes);
  value::ClassBuilder<MorpherComponent>(classes)
      .Member(
          "Weight", NativeType::DT_FLOAT, [](const MorpherComponent& m) { return value::Num(m.Weight()); },
          SetNumber<MorpherComponent>([](MorpherComponent& m, double d) { m.SetWeight(d); }))
      .Member("Version", &MorpherComponent::Version)
      .Method("GetNumberOfGroup", &MorpherComponent::GetNumberOfGroup)
      .Method("GetGroupName", &MorpherComponent::GetGroupName)
      .Method("GetGroupIndexByName", &MorpherComponent::GetGroupIndexByName)
      .Method("GetNumberOfChannel", &MorpherComponent::GetNumberOfChannel)
      .Method("GetChannelName", &MorpherComponent::GetChannelName)
      .Method("SetChannelPercents", &MorpherComponent::SetChannelPercents)
      .Method("GetChannelPercents", &MorpherComponent::GetChannelPercents)
      .Method("Update", [](MorpherComponent&, double) {})
      .Method("GetContentPath", [](const MorpherComponent& m) { return m.GetContentPath(); });
  // The target files, a list in target order; a stored list replaces the targets (made at the
  // bundle's CreateResource).
  value::ClassBuilder<BlendShapeComponent>(classes)
      .Method("CreateResource", &BlendShapeComponent::CreateResource)
      .Member(
          "Targets", NativeType::DT_OBJECT,
          [](const BlendShapeComponent& b) {
            auto list = value::Table::Make();
            for (const std::string& path : b.GetTargets()) list->push(Value(path));
            return Value(list);
          },
          [](BlendShapeComponent& b, const Value& v) {
            const value::Table* list = v.tablePointer();
            if (!list) return false;
            std::vector<std::string> paths;
            for (std::int64_t i = 1; i <= list->length(); ++i) {
              const auto path = list->at(i).asString();
              // Unlike AnimationFiles, one entry that is not text refuses the whole list. The list
              // is in target order, so dropping an entry would shift the targets behind it.
              if (!path) return false;
              paths.emplace_back(*path);
            }
            // Reached only when every entry has been read, so a refused list leaves the old
            // targets standing. From here on the targets are replaced; an empty list clears them
            // and adds none.
            b.ClearTargets();
            for (std::string& path : paths) b.AddTarget(std::move(path));
            return true;
          });
  // HeadID and FaceIndex share one field for writing: assigning HeadID sets FaceIndex, while
  // reading it asks HeadID(). Camera answers with SetCamera's own verdict and is registered as
  // MT_REFRENCE, unlike the other two, which leave the member type at its default.
  value::ClassBuilder<HeadTrackComponent>(classes)
      .Member("FaceIndex", &HeadTrackComponent::FaceIndex)
      .Member(
          "HeadID", NativeType::DT_INT, [](const HeadTrackComponent& h) { return value::Int(h.HeadID()); },
          SetInt(&HeadTrackComponent::FaceIndex))
      .Member(
          "Camera", NativeType::DT_OBJECT, [](const HeadTrackComponent& h) { return h.Camera(); },
          [](HeadTrackComponent& h, const Value& v) { return h.SetCamera(v); }, MemberType::MT_REFRENCE);
  value::ClassBuilder<AudioComponent>(classes)
      .Member(
          "Path", NativeType::DT_STRING, [](const AudioComponent& a) { return Text(a.Path); },
          SetText<AudioComponent>([](AudioComponent& a, const std::string& s) { a.Path = s; }))
      .Member("Loop", &AudioComponent::Loop)
      .Member("Volume", &AudioComponent::Volume);
}

// The order of these calls matters where two functions bind the same class: BindCameraFrames adds
// to CameraComponent after BindCameras. The records must be installed by then, which
// InstallEngineTypes sees to.
void BindComponents(value::ClassTable& classes) {
  BindTransforms(classes);
  BindRenders(classes);
  BindCameras(classes);
  BindCameraFrames(classes);
  BindLights(classes);
  BindAnimations(classes);
  BindBodiesAndEffects(classes);
  BindSoftBodies(classes);
}

void BindEntities(value::ClassTable& classes) {
  // Flip and Flat are bound with a getter only, so a script can read how the quad was described
  // but not change it through them.
  value::ClassBuilder<QuadVertexMetadata>(classes)
      .Member("Flip", [](const QuadVertexMetadata& m) { return m.Flip; })
      .Member("Flat", [](const QuadVertexMetadata& m) { return m.Flat; });
  value::ClassBuilder<PathMetadata>(classes).Member(
      "Path", NativeType::DT_STRING, [](const PathMetadata& m) { return Text(m.Path); },
      SetText<PathMetadata>([](PathMetadata& m, const std::string& s) { m.Path = s; }));
  value::ClassBuilder<TextureEntity>(classes)
      // The image file a texture shows: a stored path describes a texture not yet created from it
      // (static, clamped, linear), read when the bundle reader creates it; the path resolves through
      // the resource system, so a package's image stays inside its package. "" leaves it as it is.
      .Member(
          "Path", NativeType::DT_STRING, [](const TextureEntity& t) { return Text(t.GetPath()); },
          SetPath<TextureEntity>([](TextureEntity& t, const std::string& path) {
            // A texture that already has a source ignores the path, and the setter still answers
            // true, so assigning a stored path to a created texture is not reported as a refusal.
            if (!path.empty() && t.GetSource() == TextureEntity::Source::None)
              t.PushMetadata(std::make_shared<TextureFileMetadata>(TU_STATIC, PF_AUTO, 1, false,
                                                                   TW_CLAMP_TO_EDGE, TW_CLAMP_TO_EDGE,
                                                                   TF_LINEAR, TF_LINEAR, path));
          }))
      // The registered name a texture stands for (a layer's image, a device texture): a stored name
      // describes a texture not yet created by it; "" leaves the texture as it is.
      .Member(
          "ReferenceName", NativeType::DT_STRING,
          [](const TextureEntity& t) { return Text(t.GetReferenceName()); },
          SetText<TextureEntity>([](TextureEntity& t, const std::string& name) {
            // The same test as for Path: a name does not take over a texture that already has a
            // source.
            if (!name.empty() && t.GetSource() == TextureEntity::Source::None)
              t.PushMetadata(std::make_shared<TextureReferenceMetadata>(name));
          }))
      .Member("Size", NativeType::DT_VECTOR, [](const TextureEntity& t) { return Value(t.GetSize()); });
  value::ClassBuilder<RenderTargetEntity>(classes)
      .Member("Size", NativeType::DT_VECTOR, [](const RenderTargetEntity& t) { return Value(t.GetSize()); })
      .Member(
          "ResizeviewFlag", NativeType::DT_BOOL,
          [](const RenderTargetEntity& t) { return value::Bool(t.GetResizeviewFlag()); },
          SetBool<RenderTargetEntity>([](RenderTargetEntity& t, bool b) { t.SetResizeviewFlag(b); }));
  // Version is a constant of the class, the same for each material, and takes no assignment, like
  // Path. Assigning ShaderPath calls ChangeShaderPath on the material itself.
  value::ClassBuilder<MaterialEntity>(classes)
      .Method("GetParameter",
              [](const MaterialEntity& m, const std::string& name) { return m.GetParameter(name); })
      .Method("hasParameter",
              [](const MaterialEntity& m, const std::string& name) { return m.hasParameter(name); })
      .Member("Path", NativeType::DT_STRING, [](const MaterialEntity& m) { return Text(m.GetPath()); })
      .Member("Version", NativeType::DT_INT,
              [](const MaterialEntity&) { return value::Int(MaterialEntity::kVersion); })
      .Member(
          "ShaderPath", NativeType::DT_STRING,
          [](const MaterialEntity& m) { return Text(m.GetShaderPath()); },
          SetPath<MaterialEntity>([](MaterialEntity& m, const std::string& p) { m.ChangeShaderPath(p); }))
      // The material's descriptions; assigning a list pushes each of them.
      .Member(
          "SourceMetadata", NativeType::DT_OBJECT,
          [](const MaterialEntity& m) {
            auto list = value::Table::Make();
            // The values wrap the material's own descriptions, not copies; only the list around
            // them is new.
            for (const auto& d : m.Metadata()) list->push(MetadataValue(d));
            return Value(list);
          },
          [](MaterialEntity& m, const Value& v) {
            auto list = v.asTable();
            if (!list) return false;
            bool all = true;
            for (std::int64_t i = 1; i <= list->length(); ++i) {
              auto d = list->rawget(i).asHandleOf<IMetadata>();
              // all has to stand last: && stops at the first false, so with all in front one
              // failure would keep the later descriptions from being pushed. For a good entry, a
              // wrong one and another good one, both good ones are pushed and the answer is false.
              all = d && m.PushMetadata(d) && all;
            }
            return all;
          });
  // Queue takes a 64-bit integer through ToInteger, so it is not held to the int range that
  // SetWhole imposes. Active is not written as a flag here: true calls Enable and false calls
  // Disable.
  value::ClassBuilder<PostEffectEntity>(classes)
      .Member(
          "Queue", NativeType::DT_INT, [](const PostEffectEntity& p) { return value::Int(p.Queue()); },
          SetConverted<PostEffectEntity>(ToInteger,
                                         [](PostEffectEntity& p, std::int64_t d) { p.SetQueue(d); }))
      .Member(
          "Active", NativeType::DT_BOOL, [](const PostEffectEntity& p) { return value::Bool(p.isEnabled()); },
          SetBool<PostEffectEntity>([](PostEffectEntity& p, bool b) { b ? p.Enable() : p.Disable(); }))
      .Member(
          "Parameters", NativeType::DT_OBJECT,
          [](const PostEffectEntity& p) { return Value(p.Parameters()); },
          [](PostEffectEntity& p, const Value& v) {
            // Absent is let through next to tables and reaches SetParameters as an empty table
            // pointer; other kinds are refused and the parameters stay.
            if (!v.isTable() && !v.isAbsent()) return false;
            p.SetParameters(v.asTable());
            return true;
          })
      // The script as a list of one path description.
      .Member("ScriptPath", NativeType::DT_OBJECT, [](const PostEffectEntity& p) {
        auto list = value::Table::Make();
        // Without a script the list is empty, not a list with an empty path. The description is
        // made for this read, so changing its Path does not change the effect.
        if (!p.GetScriptPath().empty()) list->push(Value(std::make_shared<PathMetadata>(p.GetScriptPath())));
        return Value(list);
      });
}

}  // namespace

// Works in two stages: first the records are installed, then operations and members are bound to
// them. Engine's constructor calls it with the runtime's table. A class added to the engine needs
// its Install in the first stage, before a ClassBuilder names it.
void InstallEngineTypes(value::ClassTable& classes) {
  // Records first, bases before derived classes, so that every class exists before members bind.
  for (const value::NativeTypeRecord* type :
       {&IContent::Type(), &Scene::Type(), &IComponent::Type(), &IResourceEntity::Type(), &IMetadata::Type()})
    classes.Install(*type);
  // These are the five node constants of ComponentType. CT_NODE goes first, since bases must
  // precede derived classes.
  for (ComponentType t : {CT_NODE, CT_TEXT_NODE, CT_SDF_TEXT_NODE, CT_CPU_EMITTER, CT_SPINE_NODE})
    classes.Install(*NodeTypeRecord(t));
  // Covers 100 (CT_TRANSFORM) to 125 (CT_LAST_COMPONENT). Numbers for which ComponentTypeRecord
  // answers null are skipped. CT_SDF_COM at 130 lies outside this range and is registered with the
  // SDF text system, so a type added at the end needs CT_LAST_COMPONENT moved along.
  for (int t = CT_TRANSFORM; t <= CT_LAST_COMPONENT; ++t)
    if (const value::NativeTypeRecord* type = ComponentTypeRecord(static_cast<ComponentType>(t)))
      classes.Install(*type);
  InstallModuleComponents(classes);
  // Classes named one by one instead of being reached through a type number; VRCameraComponent and
  // SpineComponent, for instance, have no constant in ComponentType, so the loops above cannot
  // find them.
  for (const value::NativeTypeRecord* type : {&ParticleCurve::Type(),
                                              &ColorGradient::Type(),
                                              &ParticleColor::Type(),
                                              &ParticleDistribution::Type(),
                                              &ColorDistribution::Type(),
                                              &ParticleEmitter::Type(),
                                              &FrameAnimationEntity::Type(),
                                              &TextureEntity::Type(),
                                              &RenderTargetEntity::Type(),
                                              &MaterialEntity::Type(),
                                              &VRCameraComponent::Type(),
                                              &PostEffectEntity::Type(),
                                              &TouchInfo::Type(),
                                              &VertexStream::Type(),
                                              &IndicesStream::Type(),
                                              &CollisionInfo::Type(),
                                              &GPUEmitter::Type(),
                                              &ModifierCurve::Type(),
                                              &ParticleAffector::Type(),
                                              &ParticleModifier::Type(),
                                              &ParticleRenderer::Type(),
                                              &SpineBone::Type(),
                                              &SpineComponent::Type(),
                                              &TextString::Type(),
                                              &TextSetEntity::Type(),
                                              &SDFTextSetEntity::Type()})
    classes.Install(*type);
  InstallMetadataTypes(classes);
  // Needs IComponent installed, since Awake and Destroy are bound on it; an extension then finds
  // an engine step to keep and call.
  ComponentOperations::BindEngineSteps(classes);
  BindNode(classes);
  BindComponents(classes);
  BindEntities(classes);
}

}  // namespace glimmora::tamrixcore
