/*
 * Turns UTF-8 text with b, i, size and color tags into runs of decoded characters that each have
 * one style. parse finds the tags, readTag checks them, and RunBuilder keeps the stack of open
 * tags and gives each piece of text the style they add up to. Malformed input does not fail: what
 * is not a valid tag stays as text, and broken bytes become replacement characters. A tag left
 * open holds to the end of the text.
 */
#include "engine/gui/rich_text.h"

#include <charconv>
#include <cmath>

namespace engine::gui {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

enum class TagKind { Bold, Italic, Size, Color };

struct OpenTag {
  TagKind kind;
  int size = 0;
  core::Color color;
};

struct Tag {
  TagKind kind;
  bool closing = false;
  int size = 0;
  core::Color color;
};

struct NamedColor {
  const char* name;
  core::Color color;
};

// Names are matched exactly, in lower case only.
constexpr NamedColor kColors[] = {
    {"black", {0, 0, 0, 1}},           {"white", {1, 1, 1, 1}},          {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},        {"lime", {0, 1, 0, 1}},           {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},          {"cyan", {0, 1, 1, 1}},           {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},         {"fuchsia", {1, 0, 1, 1}},        {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},   {"silver", {0.75f, 0.75f, 0.75f, 1}}, {"orange", {1, 0.647f, 0, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"purple", {0.5f, 0, 0.5f, 1}}, {"maroon", {0.5f, 0, 0, 1}},
    {"navy", {0, 0, 0.5f, 1}},         {"olive", {0.5f, 0.5f, 0, 1}},    {"teal", {0, 0.5f, 0.5f, 1}},
    {"darkblue", {0, 0, 0.627f, 1}},   {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes what stands between the angle brackets. Spaces are not trimmed, so a body such as "b " is
// no tag.
std::optional<Tag> readTag(std::string_view body) {
  bool closing = !body.empty() && body[0] == '/';
  if (closing) body.remove_prefix(1);
  auto eq = body.find('=');
  std::string_view name = body.substr(0, eq);
  std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
  bool hasValue = eq != std::string_view::npos;
  Tag t;
  t.closing = closing;
  if ((name == "b" || name == "i") && !hasValue) {
    t.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
    return t;
  }
  // An opening tag must have a value and a closing one must not: "size=20" and "/size" pass,
  // "size" and "/size=20" do not.
  if (name == "size" && closing != hasValue) {
    t.kind = TagKind::Size;
    if (closing) return t;
    float v = 0.0f;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // The number must fill the whole value, so "12px" is refused. Writing the test as !(v >= 1)
    // also refuses NaN, which a test for v < 1 would let through.
    if (ec != std::errc() || end != value.data() + value.size() || !(v >= 1.0f)) return std::nullopt;
    t.size = static_cast<int>(std::nearbyint(v));
    return t;
  }
  if (name == "color" && closing != hasValue) {
    t.kind = TagKind::Color;
    if (closing) return t;
    auto c = RichText::parseColor(value);
    if (!c) return std::nullopt;
    t.color = *c;
    return t;
  }
  return std::nullopt;
}

// Builds runs from decoded pieces and the stack of open tags.
class RunBuilder {
 public:
  void text(std::string_view utf8) {
    if (utf8.empty()) return;
    TextRun style = current();
    // A new run starts only when the style changes, so a tag pair with nothing inside does not
    // split the text around it.
    if (runs_.empty() || !sameStyle(runs_.back(), style)) runs_.push_back(style);
    runs_.back().text += RichText::decode(utf8);
  }
  bool tag(const Tag& t) {
    if (!t.closing) {
      open_.push_back({t.kind, t.size, t.color});
      return true;
    }
    // Closes the innermost open tag of the same kind, even when others were opened after it. In
    // "<b><i>x</b>y</i>" the x is bold and italic and the y only italic.
    for (size_t i = open_.size(); i-- > 0;) {
      if (open_[i].kind == t.kind) {
        open_.erase(open_.begin() + static_cast<ptrdiff_t>(i));
        return true;
      }
    }
    // Nothing was open to close; parse then keeps the tag as text.
    return false;
  }
  std::vector<TextRun> take() { return std::move(runs_); }

 private:
  TextRun current() const {
    TextRun r;
    // Goes from the outermost tag to the innermost, so an inner size or colour wins and the outer
    // one returns when it closes.
    for (const OpenTag& o : open_) {
      if (o.kind == TagKind::Bold) r.bold = true;
      if (o.kind == TagKind::Italic) r.italic = true;
      if (o.kind == TagKind::Size) r.size = o.size;
      if (o.kind == TagKind::Color) r.color = o.color;
    }
    return r;
  }
  static bool sameStyle(const TextRun& a, const TextRun& b) {
    return a.bold == b.bold && a.italic == b.italic && a.size == b.size && a.color == b.color;
  }

  std::vector<OpenTag> open_;
  std::vector<TextRun> runs_;
};

}  // namespace

std::optional<core::Color> RichText::parseColor(std::string_view value) {
  if (!value.empty() && value[0] == '#') {
    std::string_view hex = value.substr(1);
    // Only whole pairs for three or four channels pass, which keeps hex[i + 1] in range below.
    // With six digits alpha stays 1: "#FF8000" gives 1, 128/255, 0, 1.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
      int hi = hexDigit(hex[i]);
      int lo = hexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return core::Color(c[0], c[1], c[2], c[3]);
  }
  for (const NamedColor& n : kColors) {
    if (value == n.name) return n.color;
  }
  return std::nullopt;
}

std::u32string RichText::decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits tell how many bytes follow; -1 marks a byte that cannot start a
    // character.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    // The last following byte must lie within the text, so a sequence cut off at the end is
    // malformed.
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = (c & 0xC0) == 0x80;
      // Each following byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 0x29 = 0xE9.
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (ok && extra > 0 && (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    out.push_back(ok ? cp : kReplacement);
    // After a malformed sequence only one byte is skipped, so a valid character right behind it is
    // still read. Each step moves on by at least one byte.
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

std::vector<TextRun> RichText::parse(std::string_view utf8, bool markup) {
  RunBuilder builder;
  if (!markup) {
    builder.text(utf8);
    return builder.take();
  }
  // literalStart marks the first byte not yet handed to the builder, while i is where the search
  // goes on. They part when a candidate is no tag: i passes it, and its text goes out with the
  // next piece.
  size_t literalStart = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t open = utf8.find('<', i);
    if (open == std::string_view::npos) break;
    size_t close = utf8.find('>', open + 1);
    // Without another '>' no later tag can be complete, so the rest is plain text.
    if (close == std::string_view::npos) break;
    // A '<' inside the candidate starts a new candidate: "a < b <b>" keeps "a < b ".
    size_t inner = utf8.find('<', open + 1);
    if (inner != std::string_view::npos && inner < close) {
      i = inner;
      continue;
    }
    std::optional<Tag> tag = readTag(utf8.substr(open + 1, close - open - 1));
    if (tag) {
      // The text before the tag must go out first, while the old style still holds.
      builder.text(utf8.substr(literalStart, open - literalStart));
      if (!builder.tag(*tag)) {
        builder.text(utf8.substr(open, close - open + 1));
      }
      literalStart = close + 1;
    }
    i = close + 1;
  }
  builder.text(utf8.substr(literalStart));
  return builder.take();
}

}  // namespace engine::gui
