/*
 * Turns the plug-in's state into quads and text over the game, and keeps the player's input on an
 * open ad away from the game. beginFrame takes one snapshot of that state, sets how much of the
 * window the game's view loses, and deals with closing and pausing. endGui draws from the same
 * snapshot, so it relies on beginFrame having run first. Rectangles are worked out in window
 * pixels with y pointing up, and are shifted into the game's view only when they are drawn or
 * compared with the pointer.
 */
#include "engine/android/desktop_ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/gui/font.h"
#include "engine/gui/text_layout.h"
#include "engine/input/input.h"
#include "engine/render/draw_list_2d.h"

namespace engine::android {
namespace {

// An Android gravity packs both axes in one number. The masks 112 and 7 cut out the two parts,
// which are compared as whole values because left (3) and right (5) share a bit. For 51, 51 & 112
// = 48 is top and 51 & 7 = 3 is left.
constexpr int kGravityVertical = 112;
constexpr int kGravityTop = 48;
constexpr int kGravityHorizontal = 7;
constexpr int kGravityLeft = 3;
constexpr int kGravityRight = 5;

// The test ads' own colours: a warm yellow card with an orange badge, so that no one takes them
// for a real advertiser's.
const core::Color kCard{1.0f, 0.95f, 0.69f, 1.0f};
const core::Color kBorder{0.85f, 0.42f, 0.05f, 1.0f};
const core::Color kBadge{0.93f, 0.45f, 0.07f, 1.0f};
const core::Color kInk{0.18f, 0.13f, 0.08f, 1.0f};
const core::Color kWhite = core::Color::white();

// The ad's size in dp for the AdSize constant's name; the smart banner fills the width.
core::Vector2 sizeInDp(const std::string& name, float widthDp, float heightDp) {
  if (name == "BANNER") return {320, 50};
  if (name == "LARGE_BANNER") return {320, 100};
  if (name == "MEDIUM_RECTANGLE") return {300, 250};
  if (name == "FULL_BANNER") return {468, 60};
  if (name == "LEADERBOARD") return {728, 90};
  // Any name not listed above is sized as a smart banner, by the window's height in dp. A 1280x720
  // window has density 2, so it is 640x360 dp and gets a banner of 640x32 dp.
  float h = heightDp <= 400.0f ? 32.0f : heightDp <= 720.0f ? 50.0f : 90.0f;
  return {widthDp, h};
}

// Falls through for the same names as sizeInDp, so the label agrees with the drawn size; a new
// size needs a line in both.
const char* describe(const std::string& name) {
  if (name == "BANNER") return "Banner 320x50";
  if (name == "LARGE_BANNER") return "Large banner 320x100";
  if (name == "MEDIUM_RECTANGLE") return "Medium rectangle 300x250";
  if (name == "FULL_BANNER") return "Full banner 468x60";
  if (name == "LEADERBOARD") return "Leaderboard 728x90";
  return "Smart banner (full width)";
}

// The overlay places its pictures in the window; the 2D list is in the game's view, which starts
// above the rows that a banner laid out apart takes.
template <class Placed>
Placed inView(Placed p) {
  // With a view bottom of 100, window row 100 becomes 0 and a strip at the window's bottom starts
  // at -100, below the game's view.
  p.y -= static_cast<float>(core::Screen::viewBottom());
  return p;
}

void fill(const core::Rect& r, core::Color color) {
  render::Quad2D q;
  q.rect = inView(r);
  q.color = color;
  render::DrawList2D::current().add(std::move(q));
}

// A filled box with a border of `border` pixels.
void framed(const core::Rect& r, core::Color inside, core::Color edge, float border) {
  // The edge is a full box and the inside is laid over it, so the edge has to be added first.
  fill(r, edge);
  fill(core::Rect(r.x + border, r.y + border, r.width - 2 * border, r.height - 2 * border), inside);
}

// Counts only presses that begin this frame: a finger that slides onto the rectangle does not
// press it. The rectangle must be in the coordinates of the input positions, so beginFrame passes
// the close button through inView.
bool pressed(const core::Rect& r) {
  if (input::Input::getMouseButtonDown(0) && r.contains(input::Input::mousePosition())) return true;
  for (const input::Touch& t : input::Input::touches()) {
    if (t.phase == input::TouchPhase::Began && r.contains(t.position)) return true;
  }
  return false;
}

// A game's input map need not have the button, so callers ask here before they query it by name.
bool hasNamedButton(std::string_view name) {
  for (const input::AxisBinding& b : input::Input::inputMap().bindings()) {
    if (b.name == name) return true;
  }
  return false;
}

}  // namespace

float DesktopAdOverlay::density(int width, int height) {
  // A 1920x1080 window gives 1080 / 360 = 3. A 320x240 one would give 0.67 and is held at 1, so
  // that the ads do not shrink further.
  return std::max(1.0f, static_cast<float>(std::min(width, height)) / 360.0f);
}

core::Rect DesktopAdOverlay::bannerRect(const DesktopAdView& view, int width, int height) {
  float d = density(width, height);
  // Example: "BANNER" with gravity 80 in a 1280x720 window has d = 2, so it is 640x100 pixels at x
  // = 320, y = 0. The size is cut to the window where the ad would be larger.
  core::Vector2 dp = sizeInDp(view.bannerSize, static_cast<float>(width) / d, static_cast<float>(height) / d);
  float w = std::min(std::round(dp.x * d), static_cast<float>(width));
  float h = std::min(std::round(dp.y * d), static_cast<float>(height));
  // The sign only tells whether the banner lies apart from the game; the gravity is the number
  // without it.
  int gravity = std::abs(view.bannerPlacement);
  float x = std::floor((static_cast<float>(width) - w) / 2.0f);
  if ((gravity & kGravityHorizontal) == kGravityLeft) x = 0.0f;
  if ((gravity & kGravityHorizontal) == kGravityRight) x = static_cast<float>(width) - w;
  // y points up, so top is the window's height less the ad's. Each vertical gravity other than top
  // ends at the bottom edge.
  float y = (gravity & kGravityVertical) == kGravityTop ? static_cast<float>(height) - h : 0.0f;
  return core::Rect(x, y, w, h);
}

core::Rect DesktopAdOverlay::reservedStrip(const DesktopAdView& view, int width, int height) {
  if (view.bannerPlacement >= 0) return {};
  core::Rect ad = bannerRect(view, width, height);
  // Takes the ad's rows from edge to edge, even when the ad is narrower; drawBanner fills the
  // strip before it lays the ad on it.
  return core::Rect(0.0f, ad.y, static_cast<float>(width), ad.height);
}

core::Rect DesktopAdOverlay::closeButtonRect(int width, int height) {
  // At 1280x720 the side is 72 and the margin 24, which puts the button at x = 1184, y = 624.
  float side = std::round(36.0f * density(width, height));
  float margin = std::round(side / 3.0f);
  return core::Rect(static_cast<float>(width) - side - margin, static_cast<float>(height) - side - margin, side, side);
}

// Asks for presses that start in this frame, so a key or button already down when the ad opened
// does not close it.
bool DesktopAdOverlay::closeRequested(const core::Rect& closeButton) const {
  if (input::Input::getKeyDown(input::KeyCode::Escape)) return true;
  if (hasNamedButton("Cancel") && input::Input::getButtonDown("Cancel")) return true;
  return pressed(closeButton);
}

// Asks for the held state, and wider than closeRequested: a finger or the left mouse button counts
// wherever it is, not just on the close button.
bool DesktopAdOverlay::inputHeld() const {
  using input::Input;
  return Input::getKey(input::KeyCode::Escape) || Input::getMouseButton(0) || !Input::touches().empty() ||
         (hasNamedButton("Cancel") && Input::getButton("Cancel"));
}

void DesktopAdOverlay::beginFrame() {
  // One look at the plug-in a frame: the game's view and the pictures drawn agree.
  view_ = plugin_.view();
  const int width = core::Screen::windowWidth(), height = core::Screen::windowHeight();
  // A banner laid out apart from the game shortens the game's view by its strip.
  const core::Rect strip = view_.bannerShowing ? reservedStrip(view_, width, height) : core::Rect();
  // Must come before the close button is tested, because inView reads the view's bottom. Without a
  // strip the height is 0, which gives the game the whole window back.
  core::Screen::setViewBottom(static_cast<int>(strip.height));
  bool showing = view_.interstitialShowing;
  if (showing && closeRequested(inView(closeButtonRect(width, height)))) {
    plugin_.closeInterstitial();
    showing = false;
    // The snapshot is older than the close, so without this endGui would draw the ad for one more
    // frame.
    view_.interstitialShowing = false;
    holdInput_ = true;
  }
  // The game sees nothing of what the player does on the ad, up to the release of the press
  // that closed it (a back key let go after the ad went would otherwise act in the game).
  if (showing || holdInput_) {
    // inputHeld is asked before the input is consumed. The frame that sees the release is still
    // consumed, so the game does not get the release either; its input returns with the next
    // frame.
    if (!showing && !inputHeld()) holdInput_ = false;
    input::Input::consumeFrame();
  }
  // Told on changes only, not every frame. This also resumes the game when the ad ended without a
  // press here, by its timer or by free.
  if (showing != paused_) {
    paused_ = showing;
    core::World::current().applicationPause(paused_);
  }
}

void DesktopAdOverlay::endGui() {
  const int w = core::Screen::windowWidth(), h = core::Screen::windowHeight();
  if (view_.bannerShowing) drawBanner(view_, w, h);
  // Comes after the banner, so that the interstitial covers it.
  if (view_.interstitialShowing) drawInterstitial(w, h);
}

void DesktopAdOverlay::drawBanner(const DesktopAdView& view, int width, int height) {
  core::Rect strip = reservedStrip(view, width, height);
  if (strip.width > 0.0f) {
    // Splits 0xRRGGBB into channels: 0x336699 gives 0.2, 0.4 and 0.6. Higher bits are ignored and
    // the strip is always opaque.
    core::Color bg{static_cast<float>((view.bannerColor >> 16) & 255) / 255.0f,
                   static_cast<float>((view.bannerColor >> 8) & 255) / 255.0f,
                   static_cast<float>(view.bannerColor & 255) / 255.0f, 1.0f};
    fill(strip, bg);
  }
  core::Rect r = bannerRect(view, width, height);
  float border = std::max(1.0f, std::round(r.height / 25.0f));
  framed(r, kCard, kBorder, border);
  // The badge on the left, the description beside it.
  int size = std::max(8, static_cast<int>(std::round(std::min(r.height * 0.3f, r.width / 22.0f))));
  // For a 640x100 ad the text size is min(30, 29.1), rounded to 29, so the badge is 151 wide. With
  // a pad of 14 the description starts at 179 and has 447 pixels left.
  float badgeW = std::round(static_cast<float>(size) * 5.2f);
  float pad = std::round(r.height * 0.14f);
  core::Rect badge(r.x + pad, r.y + pad, badgeW, r.height - 2 * pad);
  fill(badge, kBadge);
  // The position is the text's upper edge, so it starts a little more than half the text size
  // above the badge's middle to look centred.
  text("TEST AD", {badge.x + pad / 2, badge.y + badge.height / 2 + static_cast<float>(size) * 0.62f}, badge.width - pad, size, 0.5f,
       kWhite, true);
  float textX = badge.x + badge.width + pad;
  float textW = r.x + r.width - pad - textX;
  std::string line = std::string(describe(view.bannerSize)) + " - desktop stand-in";
  text(line.c_str(), {textX, r.y + r.height / 2 + static_cast<float>(size) * 0.62f}, textW, size, 0.0f, kInk,
       false);
}

void DesktopAdOverlay::drawInterstitial(int width, int height) {
  float W = static_cast<float>(width);
  float H = static_cast<float>(height);
  float d = density(width, height);
  fill(core::Rect(0, 0, W, H), core::Color{0.05f, 0.05f, 0.07f, 0.92f});
  // The card in the middle.
  float cw = std::round(std::min(W * 0.7f, H * 1.3f));
  // The width is the smaller of two limits, so a wide window does not stretch the card: 2560x1080
  // gives 1404, not 1792. At 1280x720 the card is 896x475.
  float ch = std::round(H * 0.66f);
  core::Rect card(std::round((W - cw) / 2), std::round((H - ch) / 2), cw, ch);
  framed(card, kCard, kBorder, std::round(3.0f * d));
  float band = std::round(ch * 0.22f);
  core::Rect top(card.x, card.y + card.height - band, card.width, band);
  fill(top, kBadge);
  int big = static_cast<int>(std::round(band * 0.42f));
  text("TEST AD", {top.x, top.y + top.height / 2 + static_cast<float>(big) * 0.62f}, top.width, big, 0.5f, kWhite,
       true);
  int title = static_cast<int>(std::round(ch * 0.075f));
  int small = static_cast<int>(std::round(ch * 0.048f));
  // From here y is the upper edge of the next line and moves down by a multiple of the size of the
  // line just drawn.
  float y = top.y - std::round(ch * 0.1f);
  text("Interstitial ad", {card.x, y}, card.width, title, 0.5f, kInk, true);
  y -= static_cast<float>(title) * 1.8f;
  text("Shown by the desktop stand-in of the ad plug-in.", {card.x, y}, card.width, small, 0.5f, kInk, false);
  y -= static_cast<float>(small) * 1.6f;
  text("A real build shows the ad network's interstitial here.", {card.x, y}, card.width, small, 0.5f, kInk, false);
  // Placed from the card's lower edge, not from the running y, so the lines above do not move it.
  text("Close: the X above, Esc or a gamepad button", {card.x, card.y + std::round(ch * 0.06f) + small * 1.2f},
       card.width, small, 0.5f, kBorder, true);
  // The close button in the screen's top-right corner.
  core::Rect close = closeButtonRect(width, height);
  framed(close, kWhite, kBorder, std::max(2.0f, std::round(2.0f * d)));
  int cross = static_cast<int>(std::round(close.height * 0.62f));
  text("X", {close.x, close.y + close.height / 2 + static_cast<float>(cross) * 0.62f}, close.width, cross, 0.5f, kInk,
       true);
}

void DesktopAdOverlay::text(const char* utf8, core::Vector2 topLeft, float boxWidth, int size, float alignment,
                            core::Color color, bool bold) {
  // The fonts are created with the first text drawn and kept for later frames, so an overlay that
  // shows no ad creates none.
  if (!regular_) regular_ = gui::Font::create("DejaVuSans", 16);
  if (!bold_) bold_ = gui::Font::create("DejaVuSans-Bold", 16);
  gui::TextSettings settings;
  settings.font = bold ? bold_ : regular_;
  settings.size = size;
  gui::TextLayout layout = gui::TextLayout::build(utf8, settings);
  // One line always: a text wider than its box is set smaller.
  if (layout.width() > boxWidth && layout.width() > 0.0f) {
    // Scales the size by the box's share of the width: size 30, 600 wide, in a box of 447 becomes
    // 22. Rounding down keeps it from ending wider than meant; below size 6 it stops shrinking, so
    // a very narrow box can still be overrun.
    settings.size = std::max(6, static_cast<int>(std::floor(static_cast<float>(size) * boxWidth / layout.width())));
    layout = gui::TextLayout::build(utf8, settings);
  }
  gui::TextPlacement placement;
  placement.topLeft = inView(topLeft);
  placement.boxWidth = boxWidth;
  placement.alignment = alignment;
  placement.color = color;
  layout.emit(render::DrawList2D::current(), placement);
}

}  // namespace engine::android
