#pragma once
// Makes the rendering service known to the rest of the runtime, once at start: its component
// types (MeshFilter, MeshRenderer, Camera, Light, ParticleSystem, Animation) for scene files,
// and its resource loaders: textures (".png", ".jpg", ".jpeg"), materials (".json") and
// animation clips (".anim.json").
namespace engine::render {

void registerRenderTypes();

}  // namespace engine::render
