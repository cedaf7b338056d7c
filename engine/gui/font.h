#pragma once
// A font: a DejaVu typeface (with its bold and italic companions) at a default pixel size, whose
// glyphs are rasterised on demand, for any size a text asks for, into glyph atlases.
//
// The game names fonts by resource path ("Fonts/Menu_HD", "UI/Sub/Name_LD"); each is a small
// file of the content, {"face": "DejaVuSans-Bold", "size": 22, "color": [1, 1, 1, 1]}, that names
// the face and the default size. `color` is the font's material colour: a screen text given the
// font takes it as its colour (ScreenText::setFont), and may change it afterwards.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/rect.h"
#include "engine/core/result.h"
#include "engine/gui/font_face.h"
#include "engine/gui/text_style.h"
#include "engine/render/texture.h"

namespace engine::gui {

class FontAtlas;

struct Glyph {
  uint32_t index = 0;  // in the face; 0 is the face's "missing" box
  int width = 0;
  int height = 0;
  int left = 0;  // picture's left edge from the pen position
  int top = 0;   // picture's top edge above the baseline
  float advance = 0.0f;
  std::shared_ptr<render::Texture> texture;  // null for glyphs without pixels (spaces)
  core::Rect uv;
};

class Font : public core::Asset {
 public:
  static constexpr const char* kAssetKind = "Font";
  static constexpr int kMinSize = 1;
  static constexpr int kMaxSize = 256;

  // A face by its file name without extension ("DejaVuSans", "DejaVuSans-Bold",
  // "DejaVuSansMono"); null when the face directory has no such file.
  static std::shared_ptr<Font> create(std::string_view faceName, int size);
  // From the text of a font file; `label` names it in messages ("Fonts/Menu_HD.json"). A
  // colour that cannot be read is logged and white stays; no face or size is a failure.
  static core::Result<std::shared_ptr<Font>> fromJson(std::string_view json, const std::string& label);
  // DejaVuSans at 16 pixels: what texts without a font and the default GUI skin use.
  static std::shared_ptr<Font> defaultFont();
  // Makes "Fonts/<name>" load content/Fonts/<name>.json. A path under "UI/" loads its own file
  // when the content has one and otherwise the font of the same name under "Fonts/".
  static void registerLoader();
  // Where the face files are (fonts-dejavu-core's folder unless set).
  static void setFaceDirectory(std::filesystem::path directory);
  static std::filesystem::path faceDirectory();

  ~Font() override;

  const std::string& faceName() const { return faceName_; }
  // The default pixel size.
  int size() const { return size_; }
  core::Color color = core::Color::white();

  // 0 or less means the default size; the result is clamped to kMinSize..kMaxSize.
  int resolveSize(int requested) const;
  FontFace::SizeMetrics metrics(int size, FontStyle style);
  // Rasterised on first use; characters the face lacks give its "missing" box.
  const Glyph& glyph(char32_t c, int size, FontStyle style);
  float kerning(uint32_t leftIndex, uint32_t rightIndex, int size, FontStyle style);
  bool hasGlyph(char32_t c, FontStyle style = FontStyle::Normal) const;

 private:
  struct Variant;
  Font(std::string faceName, int size, std::array<std::shared_ptr<FontFace>, 4> faces);
  Variant& variant(int size, FontStyle style);

  std::string faceName_;
  int size_;
  std::array<std::shared_ptr<FontFace>, 4> faces_;  // by FontStyle
  std::unordered_map<int, std::unique_ptr<Variant>> variants_;
  int lastKey_ = -1;
  Variant* lastVariant_ = nullptr;
};

}  // namespace engine::gui
