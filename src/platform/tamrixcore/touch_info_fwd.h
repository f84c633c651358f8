#pragma once

// A touch record, declared for headers that only pass it by reference.
namespace glimmora::tamrixcore {
class TouchInfo;
}  // namespace glimmora::tamrixcore
