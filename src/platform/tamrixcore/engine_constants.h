#pragma once
// The engine's constants as scripts see them: component and node types, render properties and modes,
// animation states, job types, stream and texture formats, render-target tags and layer masks.
// Scripts pass them as integers, so every enumeration is a plain enumeration with fixed values.
#include <cstdint>

namespace glimmora::tamrixcore {

// Node and component types (CreateNode, CreateComponent, GetComponent).
enum ComponentType : int {
  CT_NONE = 0,
  // Node types.
  CT_NODE = 1,
  CT_CPU_EMITTER,
  CT_SPINE_NODE,
  CT_TEXT_NODE,
  CT_SDF_TEXT_NODE,
  // Component types.
  CT_TRANSFORM = 100,
  CT_RENDER,
  CT_CAMERA,
  CT_LIGHT,
  CT_ANIMATION,
  CT_FRAME_PLAYER,
  CT_AUDIO,
  CT_RIGID_BODY,
  CT_SPRING_JOINT,
  CT_PARTICLE,
  CT_SCRIPT,
  CT_BLUEPRINT,
  CT_TEXT,
  CT_SKELETON,
  CT_TRAILSRENDER,
  CT_BLENDSHAPE,
  CT_BIND,
  CT_TRANSFORM_MARTIX,
  CT_SKIN,
  CT_KINEMATICS,
  CT_CONFIGURABLE_JOINT,
  CT_RENDER_BUFFER,
  CT_INVERSE_KINEMATICS,
  CT_SHAPECOLLIDER,
  CT_SOFT_BODY,
  CT_WAHBASINVSKIN,
  CT_LAST_COMPONENT = CT_WAHBASINVSKIN,
  // The SDF text component, registered by the installation of the SDF text system.
  CT_SDF_COM = 130,
};

// How the editor's hierarchy view shows a node (Node::EditorUIType): listed, or left out.
enum EditorUIType : int { VISUAL = 0, UNVISUAL = 1 };

// Render properties (SetRenderProperty, EraseRenderProperty, IsRenderProperty): bits of one mask.
enum RenderProperty : int {
  RP_SHOW = 1 << 0,
  RP_CULL = 1 << 1,
  RP_SHADOW_CASTER = 1 << 2,
  RP_IGNORE_PICK = 1 << 3,
};

enum RenderMode : int { RM_TRIANGLES = 0, RM_TRIANGLE_STRIP, RM_LINES, RM_POINTS };

// Play states of animations and frame animations.
enum AnimationState : int { AS_NONE = 0, AS_PLAYING, AS_DONE, AS_STOP, AS_ERROR };
// Play directions.
enum PlayType : int { PT_FORWARD = 0, PT_BACKWARD };

// Job types of resource creation.
enum JobType : int { JT_ASYNCHRONOUS = 0, JT_SYNCHRONOUS };

// Memory use of streams that a render references.
enum MemoryUsage : int { MU_STATIC = 0, MU_DYNAMIC };

// Stream data types: what a caller gives and what the stream stores.
enum DataType : int { DT_FLOAT = 0, DT_HALF_FLOAT, DT_INT, DT_UNSIGNED_BYTE };
enum IndicesType : int { IT_UINT16 = 0, IT_UINT32 };

// Vertex attributes.
enum VertexAttribute : int {
  ATTRIBUTE_POSITION = 0,
  ATTRIBUTE_NORMAL,
  ATTRIBUTE_TANGENT,
  ATTRIBUTE_COLOR0,
  ATTRIBUTE_COORDNATE0,
  ATTRIBUTE_COORDNATE1,
  ATTRIBUTE_BONEINDICES,
  ATTRIBUTE_BONEWEIGHTS,
  ATTRIBUTE_COORDNATE2,  // a second texture coordinate (drawn as ATTRIBUTE_TEXCOORD2)
  ATTRIBUTE_COUNT,
};

// Textures: a 2D texture, or a cube whose files are given face by face.
enum TextureType : int {
  TT_TEXTURE2D = 0,
  TT_TEXTURECUBE,
  TT_TEXTURECUBE_FRONT,
  TT_TEXTURECUBE_BACK,
  TT_TEXTURECUBE_TOP,
  TT_TEXTURECUBE_BOTTOM,
  TT_TEXTURECUBE_LEFT,
  TT_TEXTURECUBE_RIGHT,
};
enum TextureUsage : int { TU_STATIC = 0, TU_DYNAMIC, TU_READ, TU_WRITE };
// PF_YUV420P: the planar camera frame some hosts hand over (a stream format; no texture holds it).
// PF_RG11B10FLOAT: packed floating-point red, green and blue (GL R11F_G11F_B10F), for targets.
enum PixelFormat : int {
  PF_AUTO = 0,
  PF_R8G8B8A8,
  PF_R8G8B8,
  PF_L8,
  PF_R16G16B16A16F,
  PF_DEPTH24_STENCIL8,
  PF_YUV420P,
  PF_RG11B10FLOAT
};
// TW_CLAMP_TO_BORDER samples transparent black outside [0, 1] (a context without a border clamp
// clamps to the edge instead).
enum TextureWrap : int { TW_REPEAT = 0, TW_CLAMP_TO_EDGE, TW_MIRRORED_REPEAT, TW_CLAMP_TO_BORDER };
enum TextureFilter : int { TF_NEAREST = 0, TF_LINEAR, TF_LINEAR_MIPMAP_LINEAR };

// Render targets.
enum RenderTargetType : int { RT_RENDER_TARGET_MAIN = 0, RT_RENDER_TARGET_2D };
// Swap tags: targets of one lettered tag may share storage; ST_SWAP_UNIQUE keeps its content.
enum SwapTag : int { ST_SWAP_UNIQUE = 0, ST_SWAP_A, ST_SWAP_B, ST_SWAP_C, ST_SWAP_D, ST_SWAP_E, ST_SWAP_F };
enum TargetAttachment : int { TA_COLOR_0 = 0, TA_COLOR_1, TA_DEPTH_STENCIL };

// Camera clear flags: bits of one mask.
enum ClearFlag : int {
  CF_NONE = 0,
  CF_COLOR = 1 << 0,
  CF_DEPTH = 1 << 1,
  CF_STENCIL = 1 << 2,
  CF_COLOR_DEPTH_STENCIL = CF_COLOR | CF_DEPTH | CF_STENCIL
};
enum ProjectionType : int { PJ_NONE = 0, PJ_PERSPECTIVE, PJ_ORTHOGRAPHIC, PJ_REAL_CAMERA };

// Lights and shadows.
enum LightType : int { LT_AMBIENT = 0, LT_DIRECTIONAL, LT_POINT, LT_SPOT };
enum ShadowType : int { ST_SHADOW_NONE = 0, ST_SHADOW_OPAQUE, ST_SHADOW_TRANSPARENT };
// The script names of the shadow types.
inline constexpr ShadowType OPAQUE_SHADOW = ST_SHADOW_OPAQUE;
inline constexpr ShadowType TRANSPARENT_SHADOW = ST_SHADOW_TRANSPARENT;
// The render pipeline's shadow quality: the side of the shadow map.
enum ShadowQuality : int { SQ_LOW = 0, SQ_MEDIUM, SQ_HIGH };

// Collision shapes of rigid bodies.
enum CollisionShapeType : int {
  CST_NONE = 0,
  CST_BOX,
  CST_SPHERE,
  CST_MESH,
  CST_CAPSULE,
  CST_CYLINDER,
  CST_CONE
};

// Parameter slots of the material system.
enum ParameterSlotKind : int { UNIFORM = 0, INTERNAL };

// Layer masks: nodes carry a 64-bit Layer, cameras a 64-bit LayerMask; a camera draws a node when
// they share a bit. New nodes lie on the default layer.
using LayerMask = std::uint64_t;
inline constexpr LayerMask MC_MASK_DEFAULT_LAYER = 1ull << 0;
inline constexpr LayerMask MC_MASK_EDITOR_SCENE_LAYER = 1ull << 61;
inline constexpr LayerMask MC_MASK_EDITOR_UI_LAYER = 1ull << 62;
inline constexpr LayerMask MC_MASK_EDITOR_CLOTHDEBUG_LAYER = 1ull << 63;
inline constexpr LayerMask MC_MASK_EVERYTHING = ~0ull;
inline constexpr LayerMask MC_MASK_NOTHING = 0ull;

}  // namespace glimmora::tamrixcore
