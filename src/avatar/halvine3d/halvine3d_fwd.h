#pragma once

// The avatar model library's classes, declared for headers that only pass them by reference or pointer.
namespace glimmora::avatar::halvine3d {
class EnvironmentConfig;
class NodeManager;
class SkeletonNode;
}  // namespace glimmora::avatar::halvine3d
