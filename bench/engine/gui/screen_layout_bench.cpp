// The cost of the screen pass with 40 elements (20 textures, 20 texts, as a busy HUD has them),
// headless: layout, depth sort and the quads of the draw list.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/font.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/runtime/runtime.h"

namespace {

using namespace engine;

struct Hud {
  std::vector<gui::ScreenText*> texts;
};

Hud buildHud() {
  auto font = gui::Font::create("DejaVuSans-Bold", 22);
  auto picture = render::Texture::solid(64, 64, core::Color::white());
  Hud hud;
  for (int i = 0; i < 20; ++i) {
    float x = 0.05f + 0.045f * static_cast<float>(i);
    core::GameObject* t = core::GameObject::create("Texture");
    t->transform().setPosition({x, 0.9f, static_cast<float>(i % 5)});
    t->transform().setLocalScale({0, 0, 1});
    auto* st = t->addComponent<gui::ScreenTexture>();
    st->texture = picture;
    st->pixelInset = {-32, -32, 64, 64};

    core::GameObject* l = core::GameObject::create("Text");
    l->transform().setPosition({x, 0.1f, static_cast<float>(i % 5) + 0.5f});
    auto* text = l->addComponent<gui::ScreenText>();
    text->font = font;
    text->anchor = gui::TextAnchor::MiddleCenter;
    text->text = i % 2 ? "Lives: <b>3</b>/5" : "Zone 4 of 12";
    hud.texts.push_back(text);
  }
  return hud;
}

// Every text changes every frame, as a clock or a speedometer does: full layout each time.
void BM_ScreenPassTextsChanging(benchmark::State& state) {
  core::Log::setTerminalQuiet(true);
  runtime::Runtime runtime;  // 1280 x 720
  Hud hud = buildHud();
  render::DrawList2D list;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < hud.texts.size(); ++i) hud.texts[i]->text = "Time " + std::to_string(frame + static_cast<int>(i)) + " s";
    gui::GuiLayer::drawElements(list);
    benchmark::DoNotOptimize(list.quads().data());
    list.clear();
  }
}
BENCHMARK(BM_ScreenPassTextsChanging);

// Nothing changes: cached layouts, only sorting and quads.
void BM_ScreenPassSteady(benchmark::State& state) {
  core::Log::setTerminalQuiet(true);
  runtime::Runtime runtime;  // 1280 x 720
  Hud hud = buildHud();
  render::DrawList2D list;
  for (auto _ : state) {
    gui::GuiLayer::drawElements(list);
    benchmark::DoNotOptimize(list.quads().data());
    list.clear();
  }
}
BENCHMARK(BM_ScreenPassSteady);

// Measuring all 20 texts from scratch (hit tests right after a text changed).
void BM_MeasureTexts(benchmark::State& state) {
  core::Log::setTerminalQuiet(true);
  runtime::Runtime runtime;  // 1280 x 720
  Hud hud = buildHud();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    float total = 0.0f;
    for (gui::ScreenText* t : hud.texts) {
      t->text = "Zone " + std::to_string(frame) + " of 12";
      total += t->getScreenRect().width;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_MeasureTexts);

}  // namespace

BENCHMARK_MAIN();
