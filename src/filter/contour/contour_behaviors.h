#pragma once
// ContourBehaviors: the contour behaviour of editor-made scenes ("ContourBehaviors", made from
// "scrs:behavior/contour_behavior"), on a node with a camera and a SegmentComponent. It holds its
// ContourBehavior elements in drawing order (the member contourBehaviors, kept as the object's list
// field), hands each its host node and chains their render orders: every frame the running order
// starts at 0 and each element draws after the one before it. Without a camera on the node nothing
// is drawn. Its members: contour_num (the elements the editor added, which numbers their contour
// nodes) and contourBehaviors (a new item is a new element with its contour node "contour<n>").
//
// The same file also defines the empty behaviour class "ContourBehavior1".
#include <cstdint>
#include <memory>
#include <vector>

#include "core/behavior/orvel_behavior.h"
#include "filter/contour/contour_behavior.h"

namespace glimmora::filter {

inline constexpr const char* kContourBehaviorPath = "scrs:behavior/contour_behavior";

class ContourBehaviors : public core::OrvelBehavior {
 public:
  static const value::ClassPtr& Class(const value::ClassTable& classes);

  double contour_num = 0;
  std::int64_t render_order = 0;

  // The elements in list order (the entries of contourBehaviors that are elements).
  std::vector<std::shared_ptr<ContourBehavior>> Elements() const;
  // What the editor does when it adds an element: the new item of contourBehaviors.
  std::shared_ptr<ContourBehavior> NewElement();
  // The running order after the last element's update of the last frame.
  std::int64_t LastOrder() const { return lastOrder_; }
  tamrixcore::NodePtr Host() const;

 protected:
  void _OnAwake() override;
  void _OnStart() override;
  void _OnUpdate(double def) override;
  void _OnDestroy() override;

 private:
  std::int64_t lastOrder_ = 0;
};

// Describes the script class of ContourBehaviors in the runtime's class table (when its library installs).
void DescribeContourBehaviorsClass(runtime::Runtime& runtime);

// Registers the behaviour file that yields ContourBehaviors (and defines ContourBehavior and
// ContourBehavior1 with it).
void RegisterContourBehaviorFile(runtime::Runtime& runtime);

}  // namespace glimmora::filter
