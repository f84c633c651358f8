#pragma once
// The scene's Deserialize(buffer, mode) reads through the editor's bundle operations (DeSerialize):
// the nodes of the buffer into the scene, the stored root node applied to the scene's own root. An
// empty list when nothing could be read, or outside the editor.
namespace glimmora::engine {

void UseEditorBundleReading();

}  // namespace glimmora::engine
