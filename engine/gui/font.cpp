/*
 * Turns a face name and pixel size, given directly or read from a JSON resource, into a Font that
 * holds one open face per style. Glyph, metrics and kerning requests pass through a per-size,
 * per-style variant, made on first request, which caches what it has rasterised or looked up. A
 * new glyph goes from the face's renderer into the variant's atlas, and its texture and uv come
 * back in the Glyph. The variant caches are changed without a lock, so calls on one Font must not
 * overlap; only the face directory has a mutex.
 */
#include "engine/gui/font.h"

#include <deque>
#include <mutex>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/register_once.h"
#include "engine/core/text_file.h"
#include "engine/gui/font_atlas.h"
#include "engine/scene/record_reader.h"
#include "engine/scene/resources.h"

namespace engine::gui {
namespace {

constexpr char32_t kDirectGlyphs = 0x500;  // Latin, Greek and Cyrillic look up by table

struct FaceDirectory {
  std::mutex mutex;
  std::filesystem::path path = "/usr/share/fonts/truetype/dejavu";
};

FaceDirectory& faceDirectoryState() {
  static FaceDirectory d;
  return d;
}

// Allowing no dot or slash keeps the name a single file name directly inside the face directory;
// callers append ".ttf" themselves.
bool validFaceName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

struct StyleSuffix {
  const char* suffix;
  FontStyle style;
};

// For openStyle the order is a preference: an Oblique file is tried before an Italic one of the
// same style.
constexpr StyleSuffix kSuffixes[] = {{"-BoldOblique", FontStyle::BoldAndItalic}, {"-BoldItalic", FontStyle::BoldAndItalic},
                                     {"-Bold", FontStyle::Bold}, {"-Oblique", FontStyle::Italic}, {"-Italic", FontStyle::Italic}};

// "DejaVuSans-Bold" is the family "DejaVuSans" in bold.
std::pair<std::string, FontStyle> splitFaceName(std::string_view name) {
  for (const StyleSuffix& s : kSuffixes) {
    std::string_view suffix = s.suffix;
    // The strict comparison keeps the family from becoming empty: a name that is just "-Bold"
    // stays whole, with the Normal style.
    if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
      return {std::string(name.substr(0, name.size() - suffix.size())), s.style};
    }
  }
  return {std::string(name), FontStyle::Normal};
}

std::shared_ptr<FontFace> openStyle(const std::filesystem::path& dir, const std::string& family, FontStyle style) {
  for (const StyleSuffix& s : kSuffixes) {
    if (s.style != style) continue;
    if (auto face = FontFace::open(dir / (family + s.suffix + ".ttf"))) return face;
  }
  // Normal has no entry in the suffix table, so the loop opens nothing for it and the bare family
  // file is tried here.
  return style == FontStyle::Normal ? FontFace::open(dir / (family + ".ttf")) : nullptr;
}

// The face for each style: the family's own file for it, else the nearest one there is.
std::array<std::shared_ptr<FontFace>, 4> openFaces(std::string_view faceName) {
  std::filesystem::path dir = Font::faceDirectory();
  std::array<std::shared_ptr<FontFace>, 4> faces;
  std::shared_ptr<FontFace> base = FontFace::open(dir / (std::string(faceName) + ".ttf"));
  // Either all four entries stay null, as here, or all are set, because the loop below falls back
  // to `base`. Callers therefore test only the first entry, and later lookups use any style
  // without a null check.
  if (!base) return faces;
  auto [family, baseStyle] = splitFaceName(faceName);
  for (int s = 0; s < 4; ++s) {
    FontStyle wanted = combine(baseStyle, static_cast<FontStyle>(s));
    std::shared_ptr<FontFace> face = wanted == baseStyle ? base : openStyle(dir, family, wanted);
    // A missing bold italic prefers the family's bold file before settling for the base face.
    if (!face && wanted == FontStyle::BoldAndItalic) face = openStyle(dir, family, FontStyle::Bold);
    faces[static_cast<size_t>(s)] = face ? face : base;
  }
  return faces;
}

// A font file as written: {"face": "DejaVuSans-Bold", "size": 22, "color": [1, 1, 1, 1]}.
struct FontFile {
  // The empty face and zero size both fail fromJson's checks, so a field left unset ends in an
  // error.
  std::string face;
  int size = 0;
  core::Color color = core::Color::white();
};

void registerFontFile() {
  core::registerStruct<FontFile>("Font")
      .field("face", &FontFile::face)
      .field("size", &FontFile::size)
      .field("color", &FontFile::color);
}

scene::Resources::LoadResult loadFontFile(const std::filesystem::path& file, const std::string& path) {
  const std::string label = path + ".json";
  core::Result<std::string> text = core::readTextFile(file, scene::RecordReader::kMaxFileBytes);
  auto font = text ? Font::fromJson(text.value(), label)
                   : core::Result<std::shared_ptr<Font>>::failure(label + ": " + text.error());
  // Read and parse failures share this exit; a bad size reads "[Font]: Fonts/Menu_HD.json: size:
  // expected ...".
  if (!font) return scene::Resources::LoadResult::failure("[Font]: " + font.error());
  return font.value();
}

// "UI/Sub/Name_HD" without a file of its own: the font "Fonts/Name_HD".
std::shared_ptr<core::Asset> uiFontFallback(const std::string& path) {
  // Returning null when the path has its own file leaves that file to the ordinary loader.
  if (path.rfind("UI/", 0) != 0 || scene::Resources::locate(Font::kAssetKind, path)) return nullptr;
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (name.empty()) return nullptr;
  return scene::Resources::load(Font::kAssetKind, "Fonts/" + name);
}

}  // namespace

// Everything cached for one resolved size and one style. The face pointer is borrowed from the
// Font's `faces_`, which must outlive the variant's use of it.
struct Font::Variant {
  Variant(int pixelSize, FontFace* f) : size(pixelSize), face(f), metrics(f->metrics(pixelSize)), atlas(pixelSize) {}

  int size;
  FontFace* face;
  FontFace::SizeMetrics metrics;
  FontAtlas atlas;
  // Entries are indices into `glyphs`, with -1 for not made yet. The table takes 1280 entries of
  // four bytes, about 5 KB for each variant.
  std::vector<int32_t> direct = std::vector<int32_t>(kDirectGlyphs, -1);
  std::unordered_map<char32_t, int32_t> others;
  std::deque<Glyph> glyphs;  // a deque keeps handed-out references valid
  std::unordered_map<uint64_t, float> kerning;

  // The returned reference stays valid while make() runs, since make() touches neither `direct`
  // nor `others`.
  int32_t& slot(char32_t c) {
    if (c < kDirectGlyphs) return direct[c];
    return others.try_emplace(c, -1).first->second;
  }

  // Appends without looking for an existing entry, so the caller must store the new index in the
  // slot. Each character the face lacks gets its own copy of the missing box.
  const Glyph& make(char32_t c) {
    Glyph g;
    g.index = face->glyphIndex(c);
    FontFace::Bitmap bm = face->render(g.index, size);
    g.width = bm.width;
    g.height = bm.height;
    g.left = bm.left;
    g.top = bm.top;
    g.advance = bm.advance;
    // A picture without pixels comes back with a null texture, yet the glyph keeps its advance, so
    // a space still moves the pen.
    FontAtlas::Slot s = atlas.add(bm.width, bm.height, bm.coverage);
    g.texture = std::move(s.texture);
    g.uv = s.uv;
    glyphs.push_back(std::move(g));
    return glyphs.back();
  }
};

Font::Font(std::string faceName, int size, std::array<std::shared_ptr<FontFace>, 4> faces)
    : faceName_(std::move(faceName)), size_(size), faces_(std::move(faces)) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::create(std::string_view faceName, int size) {
  if (!validFaceName(faceName) || size < kMinSize || size > kMaxSize) return nullptr;
  std::array<std::shared_ptr<FontFace>, 4> faces = openFaces(faceName);
  if (!faces[0]) return nullptr;
  return std::shared_ptr<Font>(new Font(std::string(faceName), size, std::move(faces)));
}

core::Result<std::shared_ptr<Font>> Font::fromJson(std::string_view json, const std::string& label) {
  using FontResult = core::Result<std::shared_ptr<Font>>;
  core::registerOnce<registerFontFile>();
  core::Result<FontFile> read = scene::RecordReader::parse<FontFile>(json, label);
  if (!read) return FontResult::failure(read.error());
  const FontFile& f = read.value();
  if (!validFaceName(f.face)) {
    return FontResult::failure(label + ": face: expected the name of a face file, such as \"DejaVuSans-Bold\"");
  }
  if (f.size < kMinSize || f.size > kMaxSize) {
    return FontResult::failure(label + ": size: expected a whole number of pixels from 1 to 256");
  }
  // Name and size have passed the same checks create() makes, so null here means the face file
  // could not be opened.
  std::shared_ptr<Font> font = create(f.face, f.size);
  if (!font) return FontResult::failure(label + ": no face '" + f.face + "' in " + faceDirectory().string());
  font->color = f.color;
  return font;
}

std::shared_ptr<Font> Font::defaultFont() {
  // The result is kept even when it is null, so a different face directory must be set before the
  // first call to have any effect here.
  static std::shared_ptr<Font> font = [] {
    std::shared_ptr<Font> f = create("DejaVuSans", 16);
    if (!f) core::Log::error("[Font]: the default face DejaVuSans is missing from " + faceDirectory().string());
    else f->setName("DejaVuSans 16");
    return f;
  }();
  return font;
}

void Font::registerLoader() {
  core::registerOnce<registerFontFile>();
  scene::Resources::registerLoader(kAssetKind, {".json"}, loadFontFile);
  scene::Resources::registerProvider(kAssetKind, uiFontFallback);
}

// Affects only fonts created afterwards; existing ones keep the faces they opened.
void Font::setFaceDirectory(std::filesystem::path directory) {
  FaceDirectory& d = faceDirectoryState();
  std::lock_guard lock(d.mutex);
  d.path = std::move(directory);
}

std::filesystem::path Font::faceDirectory() {
  FaceDirectory& d = faceDirectoryState();
  std::lock_guard lock(d.mutex);
  return d.path;
}

int Font::resolveSize(int requested) const {
  int s = requested > 0 ? requested : size_;
  return s < kMinSize ? kMinSize : (s > kMaxSize ? kMaxSize : s);
}

Font::Variant& Font::variant(int size, FontStyle style) {
  // Resolving first lets a request for 0 share the variant of the default size, and keeps the key
  // at 4 or more, clear of the initial -1 in `lastKey_`.
  size = resolveSize(size);
  // Four keys per size, one for each style: size 22 with style value 1 gives 22 * 4 + 1 = 89, and
  // size 23 starts at 92.
  int key = size * 4 + static_cast<int>(style);
  // Text tends to ask for the same size and style in a row, which skips the map. The pointer
  // survives rehashing because the map owns variants through unique_ptr.
  if (key == lastKey_) return *lastVariant_;
  auto& v = variants_[key];
  if (!v) v = std::make_unique<Variant>(size, faces_[static_cast<size_t>(style) & 3].get());
  lastKey_ = key;
  lastVariant_ = v.get();
  return *v;
}

FontFace::SizeMetrics Font::metrics(int size, FontStyle style) { return variant(size, style).metrics; }

// The reference stays good for the life of the Font: variants are not erased, and the deque only
// grows at its end.
const Glyph& Font::glyph(char32_t c, int size, FontStyle style) {
  Variant& v = variant(size, style);
  int32_t& slot = v.slot(c);
  if (slot >= 0) return v.glyphs[static_cast<size_t>(slot)];
  const Glyph& g = v.make(c);
  // make() has just appended the glyph, so its index is the last one.
  slot = static_cast<int32_t>(v.glyphs.size() - 1);
  return g;
}

float Font::kerning(uint32_t leftIndex, uint32_t rightIndex, int size, FontStyle style) {
  // Index 0 is the missing box, which has no meaningful pair spacing.
  if (leftIndex == 0 || rightIndex == 0) return 0.0f;
  Variant& v = variant(size, style);
  // The left index fills the high 32 bits, so the pairs (36, 57) and (57, 36) get separate
  // entries.
  uint64_t key = (static_cast<uint64_t>(leftIndex) << 32) | rightIndex;
  auto it = v.kerning.find(key);
  if (it != v.kerning.end()) return it->second;
  // Uses `v.size`, the resolved size, because `size` may still be 0 here. Zero results are cached
  // too.
  float k = v.face->kerning(leftIndex, rightIndex, v.size);
  v.kerning.emplace(key, k);
  return k;
}

bool Font::hasGlyph(char32_t c, FontStyle style) const {
  // Asks the face directly, so a check neither creates a variant nor rasterises anything.
  return faces_[static_cast<size_t>(style) & 3]->glyphIndex(c) != 0;
}

}  // namespace engine::gui
