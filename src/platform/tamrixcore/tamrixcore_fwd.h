#pragma once

// The engine stand-in's classes, declared for headers that only pass them by reference or pointer.
namespace glimmora::tamrixcore {
class BlueprintComponent;
class CameraComponent;
class CameraSystem;
class ClothComponent;
class Engine;
class FrameAnimationComponent;
class Framework;
class IComponent;
class IMaterialSystem;
class InverseSkinComponent;
class IPhysicSystem;
class MaterialEntity;
class MorpherComponent;
class Node;
class PhysicsWorld;
class PreprocessComponent;
class RenderComponent;
class RenderObjectMeshMetadata;
class RigidBodyComponent;
class Scene;
class ShaderEntity;
class SkeletonComponent;
class SoftBodyComponent;
class TextureEntity;
class TouchInfo;
class TransformComponent;
class VertexStream;
}  // namespace glimmora::tamrixcore
