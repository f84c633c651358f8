#pragma once

// The render library's classes, declared for headers that only pass them by reference or pointer.
namespace glimmora::render {
class AsyncImageLoader;
class AsyncTexture;
class CameraNode;
class historicalframe;
class LightNode;
class maskRender;
class MeshNode;
class ModelNode;
class PointNode;
class PostEffect;
class QuadNode;
class RenderQueue;
class TransNode;
class VirtualNode;
}  // namespace glimmora::render
