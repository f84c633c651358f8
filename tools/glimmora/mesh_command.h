#pragma once
// glimmora mesh import FILE.gltf|FILE.glb OUTDIR: the asset converted into the engine's mesh,
// skeleton and key-frame files and a model folder config.json.
namespace glimmora::host {

int RunMeshCommand(int argc, char** argv);

}  // namespace glimmora::host
