#pragma once
// The native engine's names that the engine layer uses, named once here so that the layer's code
// reads as the engine's own (Node, Scene, CT_NODE ...). The stand-in lives in glimmora::tamrixcore;
// the layer extends it from glimmora::engine. Code outside the layer qualifies them (tamrixcore::Node).

#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/bounding_box.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/component_operations.h"
#include "platform/tamrixcore/content.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/engine_type.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/framework.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/morpher_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/particle_component.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/post_effect_service.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/resource_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_manager.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/tamrixcore/value_convert.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::engine {

using tamrixcore::AnimationComponent;
using tamrixcore::AnimationState;
using tamrixcore::AudioComponent;
using tamrixcore::BoundingBox;
using tamrixcore::CameraComponent;
using tamrixcore::ClearFlag;
using tamrixcore::CollisionInfo;
using tamrixcore::ColorRenderBufferMetadata;
using tamrixcore::ComponentOperations;
using tamrixcore::ComponentPtr;
using tamrixcore::ComponentStep;
using tamrixcore::ComponentType;
using tamrixcore::ComponentTypeRecord;
using tamrixcore::CT_MORPHER;
using tamrixcore::DepthRenderBufferMetadata;
using tamrixcore::Engine;
using tamrixcore::FrameAnimationComponent;
using tamrixcore::FrameAnimationEntity;
using tamrixcore::Framework;
using tamrixcore::IComponent;
using tamrixcore::IContent;
using tamrixcore::IMetadata;
using tamrixcore::IndicesStream;
using tamrixcore::IPostEffectScriptHost;
using tamrixcore::IResourceEntity;
using tamrixcore::LayerMask;
using tamrixcore::LightComponent;
using tamrixcore::MakeEngineType;
using tamrixcore::MaterialEntity;
using tamrixcore::MaterialPtr;
using tamrixcore::MC_MASK_EDITOR_CLOTHDEBUG_LAYER;
using tamrixcore::MC_MASK_EDITOR_SCENE_LAYER;
using tamrixcore::MC_MASK_EDITOR_UI_LAYER;
using tamrixcore::MC_MASK_EVERYTHING;
using tamrixcore::Node;
using tamrixcore::NodePtr;
using tamrixcore::ParticleComponent;
using tamrixcore::PathMetadata;
using tamrixcore::PostEffectEntity;
using tamrixcore::PostEffectPtr;
using tamrixcore::PostEffectScriptAgent;
using tamrixcore::ProjectionType;
using tamrixcore::RegisterComponentType;
using tamrixcore::RenderComponent;
using tamrixcore::RenderObjectMeshMetadata;
using tamrixcore::RenderTargetEntity;
using tamrixcore::RenderTargetMetadata;
using tamrixcore::RenderTargetPtr;
using tamrixcore::RigidBodyComponent;
using tamrixcore::Scene;
using tamrixcore::SceneManager;
using tamrixcore::ScenePtr;
using tamrixcore::ScriptComponent;
using tamrixcore::SDFTextNode;
using tamrixcore::SpineNode;
using tamrixcore::TextNode;
using tamrixcore::TextureBufferMetadata;
using tamrixcore::TextureEntity;
using tamrixcore::TextureFileMetadata;
using tamrixcore::TexturePtr;
using tamrixcore::TextureReferenceMetadata;
using tamrixcore::ToLayerMask;
using tamrixcore::ToQuaternion;
using tamrixcore::TransformComponent;
using tamrixcore::VertexAttribute;
using tamrixcore::VertexStream;

using enum tamrixcore::AnimationState;
using enum tamrixcore::CollisionShapeType;
using enum tamrixcore::ComponentType;
using enum tamrixcore::DataType;
using enum tamrixcore::IndicesType;
using enum tamrixcore::JobType;
using enum tamrixcore::LightType;
using enum tamrixcore::MemoryUsage;
using enum tamrixcore::ParameterSlotKind;
using enum tamrixcore::PixelFormat;
using enum tamrixcore::ProjectionType;
using enum tamrixcore::RenderMode;
using enum tamrixcore::RenderProperty;
using enum tamrixcore::RenderTargetType;
using enum tamrixcore::SwapTag;
using enum tamrixcore::TextureFilter;
using enum tamrixcore::TextureUsage;
using enum tamrixcore::TextureWrap;
using enum tamrixcore::VertexAttribute;

}  // namespace glimmora::engine
