#pragma once
// A scene of the size of a mission: a ground, about 600 objects with meshes (shared ones that
// batch, unique ones that do not, lightmapped, transparent and glowing ones), two
// skid smoke emitters at the highest quality level, a chase camera, and 40 screen quads a frame.
namespace parking::bench {

void buildMissionSizedScene();

}  // namespace parking::bench
