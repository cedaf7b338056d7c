/*
 * Fills the screen with textures and texts placed as objects, and adds a panel that draws through
 * the immediate-mode Gui. The objects start from placed(), which takes x and y as fractions of the
 * screen and z as depth. The pictures are computed in memory, so no image files are needed. The
 * panel makes its arrow in awake() and draws it in onGUI(), where changes to Gui's static state
 * have to be undone before the next control. addGuiTestContent() builds the scene of its own and
 * is also handed to the render test.
 */
#include "app/demos/gui_test_scene.h"

#include <cmath>
#include <vector>

#include "app/demos/render_test_scene.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gui/gui.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/scene/scene_manager.h"

namespace parking::app::demos {

using namespace engine;
using namespace engine::gui;
namespace {

// Clamps before the cast, since a value outside 0 to 255 would not fit the byte. Rounds to
// nearest: 0.5 gives 127.5 and so 128.
uint8_t byte(float v) { return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); }

std::shared_ptr<render::Texture> checker(core::Color a, core::Color b) {
  constexpr int kSide = 64;
  std::vector<uint8_t> px(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // Squares are 16 pixels wide, four each way. Pixel (20, 5) gives 1 + 0, which is odd, so it
      // takes b.
      core::Color c = ((x / 16) + (y / 16)) % 2 == 0 ? a : b;
      size_t i = static_cast<size_t>(y * kSide + x) * 4;
      px[i] = byte(c.r);
      px[i + 1] = byte(c.g);
      px[i + 2] = byte(c.b);
      px[i + 3] = byte(c.a);
    }
  }
  return std::make_shared<render::Texture>(kSide, kSide, std::move(px));
}

// A white arrow pointing up on a transparent ground, so that its turning shows.
std::shared_ptr<render::Texture> arrowPicture() {
  constexpr int kSide = 64;
  std::vector<uint8_t> px(kSide * kSide * 4, 0);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      float dx = std::fabs(static_cast<float>(x) + 0.5f - kSide / 2.0f);
      // The head widens from the tip in row 0: at y = 20, dx has to stay under 18, which makes 36
      // pixels. The half pixel in dx measures from pixel centres and keeps both sides equal.
      bool head = y < 30 && dx < static_cast<float>(y) * 0.9f;
      bool shaft = y >= 30 && y < 60 && dx < 8.0f;
      size_t i = static_cast<size_t>(y * kSide + x) * 4;
      // The clear pixels are white too, so smoothing along the edge does not mix in black.
      px[i] = px[i + 1] = px[i + 2] = 255;
      px[i + 3] = head || shaft ? 255 : 0;
    }
  }
  return std::make_shared<render::Texture>(kSide, kSide, std::move(px));
}

core::GameObject* placed(const char* name, core::Vector3 position) {
  core::GameObject* go = core::GameObject::create(name);
  go->transform().setPosition(position);
  // With no scale in x and y, a texture's size comes from its pixel inset alone. An object sized
  // by the screen has to set its scale afterwards, as "Scaled" does.
  go->transform().setLocalScale({0.0f, 0.0f, 1.0f});
  return go;
}

void addTexture(const char* name, core::Vector3 position, core::Rect inset, std::shared_ptr<render::Texture> texture,
                core::Color tint = {0.5f, 0.5f, 0.5f, 0.5f}) {
  auto* t = placed(name, position)->addComponent<ScreenTexture>();
  t->texture = std::move(texture);
  t->pixelInset = inset;
  t->color = tint;
}

ScreenText* addText(const char* name, core::Vector3 position, const char* text, TextAnchor anchor, int size) {
  auto* t = placed(name, position)->addComponent<ScreenText>();
  t->text = text;
  t->anchor = anchor;
  t->fontSize = size;
  return t;
}

void addTextures() {
  addTexture("Backdrop", {0.5f, 0.12f, 0.0f}, {-320, -50, 640, 100}, render::Texture::solid(4, 4, {0.1f, 0.15f, 0.3f, 0.85f}));
  // The three squares share one anchor and differ in depth and inset. All of them cover the area
  // from 0 to 80 across and from -80 to 40 in height, so a wrong drawing order shows there.
  addTexture("Back", {0.3f, 0.5f, 1.0f}, {-80, -80, 160, 160}, checker({0.9f, 0.2f, 0.2f, 1}, {0.6f, 0.1f, 0.1f, 1}));
  addTexture("Middle", {0.3f, 0.5f, 2.0f}, {-40, -100, 160, 160}, checker({0.2f, 0.8f, 0.2f, 1}, {0.1f, 0.5f, 0.1f, 1}));
  addTexture("Front", {0.3f, 0.5f, 3.0f}, {0, -120, 160, 160}, checker({0.2f, 0.3f, 0.9f, 1}, {0.1f, 0.1f, 0.6f, 1}),
             {0.5f, 0.5f, 0.5f, 0.35f});
  // The inset counts from the screen corner: -110 plus a size of 100 ends at -10, which leaves a
  // 10 pixel margin like that of the bottom left square.
  addTexture("CornerTopRight", {1.0f, 1.0f, 1.0f}, {-110, -110, 100, 100}, render::Texture::solid(4, 4, {1, 0.8f, 0.1f, 1}));
  addTexture("CornerBottomLeft", {0.0f, 0.0f, 1.0f}, {10, 10, 100, 100}, render::Texture::solid(4, 4, {0.1f, 0.8f, 0.9f, 1}));
  // Sized by its scale: a tenth of the screen each way, centred on its position.
  core::GameObject* scaled = placed("Scaled", {0.75f, 0.75f, 1.0f});
  scaled->transform().setLocalScale({0.1f, 0.1f, 1.0f});
  auto* t = scaled->addComponent<ScreenTexture>();
  t->texture = checker({1, 1, 1, 1}, {0.3f, 0.3f, 0.3f, 1});
}

void addTexts() {
  addText("English", {0.02f, 0.97f, 10.0f}, "Screen text: English, 22 px", TextAnchor::UpperLeft, 22);
  ScreenText* german = addText("German", {0.5f, 0.62f, 10.0f}, "Größe, Ärger, Öl und Übung auf der Straße", TextAnchor::MiddleCenter, 24);
  german->color = {1.0f, 0.95f, 0.6f, 1.0f};
  ScreenText* french = addText("French", {0.98f, 0.34f, 10.0f}, "Élève, très, garçon,\nà bientôt : c'est déjà l'été",
                               TextAnchor::LowerRight, 20);
  // The anchor places the whole block, while the alignment arranges the lines inside it. That
  // matters here because the text has two lines.
  french->alignment = TextAlignment::Right;
  ScreenText* russian = addText("Russian", {0.5f, 0.9f, 10.0f},
                                "<b>Привет!</b> Это <i>парковка</i>: <size=30>ЖЁСТКО</size> и <color=#ff8000>ярко</color>",
                                TextAnchor::UpperCenter, 22);
  russian->color = {0.85f, 0.95f, 1.0f, 1.0f};
  // Shares its position with "Backdrop" but has depth 11 instead of 0, so this also tests text
  // over a texture.
  ScreenText* rich = addText("Rich", {0.5f, 0.12f, 11.0f},
                             "<b>Bold</b>, <i>italic</i>, <b><i>both</i></b>, <size=32>big</size>, <color=lime>green</color>",
                             TextAnchor::MiddleCenter, 22);
  rich->alignment = TextAlignment::Center;
}

}  // namespace

void GuiTestPanel::registerType() {
  core::registerComponent<GuiTestPanel>("GuiTestPanel")
      .field("presses", &GuiTestPanel::presses)
      .field("turnSpeed", &GuiTestPanel::turnSpeed);
}

// Built once here, because onGUI() would otherwise compute the 64 by 64 picture again on every
// call.
void GuiTestPanel::awake() { arrow_ = arrowPicture(); }

void GuiTestPanel::onGUI() {
  float w = static_cast<float>(core::Screen::width());
  float h = static_cast<float>(core::Screen::height());
  core::Rect arrowRect(w - 200.0f, h * 0.5f - 64.0f, 128.0f, 128.0f);
  // The matrix applies to everything drawn after it changes. Without the saved copy put back
  // below, the buttons and labels would turn with the arrow.
  core::Matrix4x4 saved = Gui::matrix;
  // The angle comes from the total time, not from a step per call, so the number of onGUI() calls
  // does not affect the speed. At 40 degrees a second a full turn takes 9 seconds.
  Gui::rotateAroundPivot(core::Time::time() * turnSpeed, arrowRect.center());
  Gui::color = {1.0f, 0.6f, 0.2f, 1.0f};
  Gui::drawTexture(arrowRect, arrow_);
  Gui::color = core::Color::white();
  Gui::matrix = saved;

  if (Gui::button(core::Rect(20.0f, 70.0f, 200.0f, 44.0f), "Press me")) ++presses;
  // Built after the button, so a press shows in the count within the same call. The layout button
  // below adds to the count later, so its press shows from the next call on.
  caption_ = "Pressed " + std::to_string(presses) + " times";
  Gui::label(core::Rect(20.0f, 120.0f, 260.0f, 30.0f), caption_);

  Gui::beginArea(core::Rect(20.0f, 160.0f, 300.0f, 200.0f));
  Gui::layoutLabel("A layout area: a label and two buttons side by side.");
  Gui::beginHorizontal();
  Gui::enabled = false;
  Gui::layoutButton("Disabled", 140.0f, 40.0f);
  // The flag is static like the matrix: left off, it would disable the next button and the
  // controls drawn after it.
  Gui::enabled = true;
  if (Gui::layoutButton("Also counts", 140.0f, 40.0f)) ++presses;
  Gui::endHorizontal();
  Gui::endArea();
}

void addGuiTestContent() {
  addTextures();
  addTexts();
  core::GameObject::create("GuiTestPanel")->addComponent<GuiTestPanel>();
}

void registerGuiTestScene() {
  GuiTestPanel::registerType();
  scene::SceneManager::registerBuilder("gui_test", addGuiTestContent);
  // The render test keeps every part it is given; give it ours once.
  static bool addedToRenderTest = false;
  if (!addedToRenderTest) addRenderTestContent(addGuiTestContent);
  addedToRenderTest = true;
}

}  // namespace parking::app::demos
