/*
 * Adds the demos' component types and built scenes to the engine's registries; it must run before
 * a scene name is looked up, as setUp() sees to.
 */
#include "app/demos/demo_scenes.h"

#include "app/demos/drive_test_driver.h"
#include "app/demos/drive_test_probe.h"
#include "app/demos/drive_test_scene.h"
#include "app/demos/gallery_driver.h"
#include "app/demos/gui_test_scene.h"
#include "app/demos/render_test_scene.h"

namespace parking::app::demos {

void registerDemoScenes() {
  DriveTestDriver::registerType();
  DriveTestProbe::registerType();
  GalleryDriver::registerType();
  registerRenderTestScene();
  registerGuiTestScene();
  registerDriveTestScene();
}

}  // namespace parking::app::demos
