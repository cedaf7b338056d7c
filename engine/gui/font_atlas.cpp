#include "engine/gui/font_atlas.h"

#include <algorithm>
#include <mutex>

namespace engine::gui {
namespace {

constexpr int kGap = 1;  // empty pixels around each glyph, so filtering never bleeds
constexpr int kMinSide = 256;
constexpr int kMaxSide = 2048;

// Atlases with unflushed glyphs; an atlas takes itself out when it goes.
struct DirtyList {
  std::mutex mutex;
  std::vector<FontAtlas*> atlases;
};

// Never destroyed: atlases held by static fonts go after the other statics.
DirtyList& dirtyList() {
  static DirtyList* list = new DirtyList;
  return *list;
}

void markDirty(FontAtlas* atlas) {
  DirtyList& d = dirtyList();
  std::lock_guard lock(d.mutex);
  if (std::find(d.atlases.begin(), d.atlases.end(), atlas) == d.atlases.end()) d.atlases.push_back(atlas);
}

// A page holds about 16 glyphs of its size: a screen shows few different letters at the large
// sizes, and on a software renderer every page lives twice in the process (its pixels and the
// GPU's copy, one byte a pixel each), so a fuller page is cheaper than a big one. More pages
// come when one is full.
int sideFor(int pixelSize) {
  int cell = pixelSize + pixelSize / 2 + 2 * kGap;
  int side = kMinSide;
  while (side < cell * 4 && side < kMaxSide) side *= 2;
  return side;
}

}  // namespace

struct FontAtlas::Page {
  std::shared_ptr<render::Texture> texture;  // its pixels are the page's only copy off the GPU
  int shelfY = kGap;
  int shelfHeight = 0;
  int cursorX = kGap;
  bool dirty = false;
};

FontAtlas::FontAtlas(int pixelSize) : side_(sideFor(pixelSize)) {}

FontAtlas::~FontAtlas() {
  DirtyList& d = dirtyList();
  std::lock_guard lock(d.mutex);
  std::erase(d.atlases, this);
}

FontAtlas::Page& FontAtlas::pageFor(int width, int height) {
  if (!pages_.empty()) {
    Page& p = *pages_.back();
    if (p.cursorX + width + kGap > side_) {
      p.shelfY += p.shelfHeight + kGap;
      p.cursorX = kGap;
      p.shelfHeight = 0;
    }
    if (p.shelfY + height + kGap <= side_) return p;
  }
  auto page = std::make_unique<Page>();
  page->texture = render::Texture::alphaOnly(side_, side_);
  page->texture->filter = render::TextureFilter::Bilinear;
  page->texture->wrap = render::TextureWrap::Clamp;
  page->texture->mipmaps = false;
  pages_.push_back(std::move(page));
  return *pages_.back();
}

FontAtlas::Slot FontAtlas::add(int width, int height, const std::vector<uint8_t>& coverage) {
  if (width <= 0 || height <= 0 || coverage.size() < static_cast<size_t>(width) * height) return {};
  const int sourceWidth = width;
  width = std::min(width, side_ - 2 * kGap);
  height = std::min(height, side_ - 2 * kGap);
  Page& p = pageFor(width, height);
  int x0 = p.cursorX;
  int y0 = p.shelfY;
  std::vector<uint8_t>& pixels = p.texture->editPixels();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<size_t>(y0 + y) * side_ + x0 + x] = coverage[static_cast<size_t>(y) * sourceWidth + x];
    }
  }
  p.cursorX += width + kGap;
  p.shelfHeight = std::max(p.shelfHeight, height);
  if (!p.dirty) {
    p.dirty = true;
    markDirty(this);
  }
  float s = static_cast<float>(side_);
  core::Rect uv(x0 / s, 1.0f - (y0 + height) / s, width / s, height / s);
  return {p.texture, uv};
}

void FontAtlas::flush() {
  for (auto& p : pages_) {
    if (!p->dirty) continue;
    p->texture->markChanged();
    p->dirty = false;
  }
}

void FontAtlas::flushAll() {
  DirtyList& d = dirtyList();
  std::vector<FontAtlas*> atlases;
  {
    std::lock_guard lock(d.mutex);
    atlases.swap(d.atlases);
  }
  for (FontAtlas* a : atlases) a->flush();
}

}  // namespace engine::gui
