/*
 * Finds the root tag in raw SVG text by string search and reads two size attributes from it,
 * without a full XML parse. The tag is cut out first, so attributes of later elements cannot be
 * picked up. Each step throws when its part is absent or malformed, so a returned header holds two
 * usable sizes.
 */
#include "tools/art/svg_header.h"

#include <stdexcept>
#include <string>

namespace tools::art {

namespace {

// Skips longer names that merely start with "<svg" by checking the character after it. The
// returned text leaves out the closing '>'.
std::string rootTag(std::string_view text) {
  size_t at = 0;
  while ((at = text.find("<svg", at)) != std::string_view::npos) {
    char next = at + 4 < text.size() ? text[at + 4] : '\0';
    if (next == ' ' || next == '\n' || next == '\t' || next == '\r' || next == '>') break;
    at += 4;
  }
  if (at == std::string_view::npos) throw std::invalid_argument("no <svg> root element");
  size_t end = text.find('>', at);
  if (end == std::string_view::npos) throw std::invalid_argument("unterminated <svg> element");
  return std::string(text.substr(at, end - at));
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// The value of attribute `name` in the tag; whole attribute names only ("stroke-width" is
// not "width").
std::string attributeValue(const std::string& tag, const std::string& name) {
  // A match that turns out not to be the attribute moves the search on by one character, since the
  // real one may come later in the tag.
  for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || !isSpace(tag[at - 1])) continue;
    size_t i = at + name.size();
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    // The value ends at the same kind of quote that opened it, so the other kind may appear
    // inside.
    size_t close = tag.find(tag[i], i + 1);
    if (close == std::string::npos) break;
    return tag.substr(i + 1, close - i - 1);
  }
  throw std::invalid_argument("root <svg> has no " + name);
}

// Strips one "px" suffix, then accepts digits only: "64px" and "64" give 64, while "64.5", "64pt"
// and a bare "px" throw.
int pixelAttribute(const std::string& tag, const std::string& name) {
  std::string value = attributeValue(tag, name);
  std::string digits = value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0
                           ? value.substr(0, value.size() - 2)
                           : value;
  // Five digits at most, so that stoi below cannot overflow.
  bool whole = !digits.empty() && digits.size() <= 5 &&
               digits.find_first_not_of("0123456789") == std::string::npos;
  if (!whole) throw std::invalid_argument("root <svg> " + name + " '" + value + "' is not whole pixels");
  int pixels = std::stoi(digits);
  // Zero passes the digit test and is caught here, together with sizes above 16384.
  if (pixels <= 0 || pixels > 16384) throw std::invalid_argument("root <svg> " + name + " out of range");
  return pixels;
}

}  // namespace

SvgHeader SvgHeader::parse(std::string_view svgText) {
  std::string tag = rootTag(svgText);
  return {pixelAttribute(tag, "width"), pixelAttribute(tag, "height")};
}

}  // namespace tools::art
