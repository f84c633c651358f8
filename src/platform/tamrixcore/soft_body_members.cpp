// The script side of the soft bodies: the soft body's operations, the shape collider's mesh form and
// the inverse skinning, bound by their signatures.
#include <memory>
#include <optional>
#include <vector>

#include "platform/tamrixcore/inverse_skin_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/soft_body_component.h"
#include "value/class_builder.h"
#include "value/table.h"

namespace glimmora::tamrixcore {
namespace {

// A list of vectors (each a vector3 or a list of three numbers); nothing for anything else.
std::optional<std::vector<maths::vector3>> Vectors(const value::TablePtr& list) {
  // A null list gives nothing, but an empty one gives an empty vector that still counts as a
  // value, so callers must test the optional and not the size.
  if (!list) return std::nullopt;
  std::vector<maths::vector3> out;
  // Script lists count from 1, hence the inclusive upper bound. Order is kept, so element i of the
  // list lands at out[i - 1].
  for (std::int64_t i = 1, n = list->length(); i <= n; ++i) {
    const value::Value entry = list->rawget(i);
    // An entry that already is a vector3 is copied whole. The table form below is tried when this
    // cast finds nothing, and one list may mix both forms.
    if (const maths::vector3* v = entry.as<maths::vector3>()) {
      out.push_back(*v);
      continue;
    }
    const value::TablePtr triple = entry.asTable();
    // One bad entry rejects the whole list, so a caller never gets a shortened one whose positions
    // have shifted. A fourth number or more in the triple is ignored.
    if (!triple || triple->length() < 3) return std::nullopt;
    maths::vector3 v;
    for (int c = 0; c < 3; ++c) {
      // Component c is read from script key c + 1: keys 1, 2, 3 fill v[0], v[1], v[2].
      const std::optional<double> number = triple->rawget(c + 1).asNumber();
      if (!number) return std::nullopt;
      v[c] = static_cast<float>(*number);
    }
    out.push_back(v);
  }
  return out;
}

// The integer counterpart of Vectors, with the same answers for null, empty and bad lists.
std::optional<std::vector<int>> Whole(const value::TablePtr& list) {
  if (!list) return std::nullopt;
  std::vector<int> out;
  for (std::int64_t i = 1, n = list->length(); i <= n; ++i) {
    const std::optional<double> number = list->rawget(i).asNumber();
    if (!number) return std::nullopt;
    // The cast drops the fraction toward zero: 2.9 becomes 2 and -1.5 becomes -1.
    out.push_back(static_cast<int>(*number));
  }
  return out;
}

}  // namespace

// Registers the script methods of three classes in the given table. The lambdas mostly forward;
// the ones with logic stop null pointers or convert lists before the component is called.
void BindSoftBodies(value::ClassTable& classes) {
  using S = SoftBodyComponent;
  // Init unwraps the collider to its collision shape, so the null test has to stand first: with no
  // collider the script gets false and s.Init is not reached.
  value::ClassBuilder<S>(classes)
      .Method("Init", [](S& s, const std::shared_ptr<ShapeColliderComponent>& shape,
                         double mass) { return shape && s.Init(shape->GetCollisionShape(), mass); })
      .Method("SetCollisionGroup", [](S& s, int group) { s.SetCollisionGroup(group); })
      .Method("SetCollisionMask", [](S& s, int mask) { s.SetCollisionMask(mask); })
      .Method("SetMagin", [](S& s, double margin) { s.SetMagin(margin); })
      .Method("SetSoftkDF", [](S& s, double friction) { s.SetSoftkDF(friction); })
      .Method("SetKineticContactHardness",
              [](S& s, double hardness) { s.SetKineticContactHardness(hardness); })
      .Method("SetSoftPiterations", [](S& s, int iterations) { s.SetSoftPiterations(iterations); })
      .Method("SetLinearStiffness", [](S& s, double stiffness) { s.SetLinearStiffness(stiffness); })
      .Method("GenerateClusters", [](S& s, int count) { s.GenerateClusters(count); })
      .Method("EnableDebug", [](S& s) { s.EnableDebug(); })
      .Method("SetMatch", [](S& s, bool volume, bool pose) { s.SetMatch(volume, pose); })
      .Method("SetPoseMatch", [](S& s, double k) { s.SetPoseMatch(k); })
      .Method("SetVolumeConversation", [](S& s, double k) { s.SetVolumeConversation(k); })
      .Method("RandomizeConstraints", [](S& s) { s.RandomizeConstraints(); })
      .Method("AppendAnchor",
              [](S& s, int vertex, const std::shared_ptr<RigidBodyComponent>& body, bool disableCollision,
                 double strength) { return s.AppendAnchor(vertex, body, disableCollision, strength); })
      .Method("SetVertexDataToVertexStream", [](S& s, const std::shared_ptr<VertexStream>& stream) {
        // The component takes the stream by reference, so a null pointer must be stopped before
        // the dereference; the script then gets false.
        return stream && s.SetVertexDataToVertexStream(*stream);
      });
  value::ClassBuilder<ShapeColliderComponent>(classes).Method(
      "BuildMeshShape",
      [](ShapeColliderComponent& c, const std::shared_ptr<VertexStream>& vertices,
         const std::shared_ptr<IndicesStream>& indices) { return c.BuildMeshShape(vertices, indices); });
  using I = InverseSkinComponent;
  value::ClassBuilder<I>(classes)
      .Method("SetVertexData",
              [](I& skin, const value::TablePtr& positions, const value::TablePtr& normals,
                 const value::TablePtr& znormals, const value::TablePtr& adjacent) {
                // All four lists are converted before the skin is touched, so a malformed one
                // leaves its data as it was.
                const auto p = Vectors(positions), n = Vectors(normals), z = Vectors(znormals);
                const auto a = Whole(adjacent);
                // These tests ask whether a conversion succeeded, not whether a list has entries:
                // empty lists are passed on. The lengths are not compared here.
                return p && n && z && a && skin.SetVertexData(*p, *n, *z, *a);
              })
      .Method("AddIndexSkeletonPair",
              [](I& skin, int vertex, const std::shared_ptr<Node>& joint) {
                // The vertex number goes on unshifted, without the step from 1-based to 0-based
                // that the list readers make.
                return skin.AddIndexSkeletonPair(vertex, joint);
              })
      .Method("InverseSkin", [](I& skin, const std::shared_ptr<VertexStream>& stream) {
        // A null stream answers 0 without calling the skin.
        return stream ? skin.InverseSkin(*stream) : 0;
      });
}

}  // namespace glimmora::tamrixcore
