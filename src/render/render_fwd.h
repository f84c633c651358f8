#pragma once

// The render library's classes, declared for headers that only pass them by reference or pointer.
namespace glimmora::render {
class AsyncImageLoader;
class CameraNode;
class PointNode;
class PostEffect;
class QuadNode;
class RenderQueue;
class historicalframe;
class maskRender;
}  // namespace glimmora::render
