#pragma once
// tamrixnode: the node wrapper classes under their fixed names. Each class has a header of its own
// below render/nodes, which subclasses in other features include directly to derive from it.
//
//   VirtualNode   the plain class base       TransNode    VirtualNode     RenderNode   TransNode
//   QuadNode      RenderNode                 CameraNode   TransNode       LightNode    TransNode
//   PostEffect    the plain class base       NodeUtility  plain functions (grids, bare nodes)
//   PointNode     RenderNode                 CircleNode   RenderNode
//   ParticleNode  RenderNode (its node, the emitter, is made later)
#include "render/nodes/camera_node.h"
#include "render/nodes/circle_node.h"
#include "render/nodes/light_node.h"
#include "render/nodes/node_utility.h"
#include "render/nodes/particle_node.h"
#include "render/nodes/point_node.h"
#include "render/nodes/post_effect.h"
#include "render/nodes/quad_node.h"
#include "render/nodes/render_node.h"
#include "render/nodes/sdf_text_node.h"
#include "render/nodes/spine_node.h"
#include "render/nodes/text_node.h"
#include "render/nodes/trans_node.h"
#include "render/nodes/virtual_node.h"
