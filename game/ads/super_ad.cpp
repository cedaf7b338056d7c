/*
 * Shows a picture ad and opens a web address when it is tapped. While nothing is shown or
 * delivered, update starts loadImages, which asks aa for a picture name, takes the picture from
 * AdCache or downloads it from below aar, and passes it to createAdField. That sets displayTex,
 * after which update only tints the picture and watches for a tap, or in TextureOnly mode fills
 * deliveredTexture. loading keeps a second load from starting, and its reset after a pause allows
 * the retry.
 */
#include "game/ads/super_ad.h"

#include <cctype>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/device_services.h"
#include "engine/platform/http_client.h"
#include "engine/platform/preference_store.h"
#include "game/ads/ad_cache.h"
#include "game/ads/ad_settings.h"
#include "game/data/io.h"

namespace game::ads {
namespace {

using engine::core::Log;
using engine::core::Rect;
using engine::core::Vector2;
using engine::platform::Image;

struct Size {
  float w;
  float h;
};

// The picture's size on this screen's resolution class ("hd" and anything else: unchanged).
Size scaled(int w, int h) {
  std::string mode = game::data::IO::Settings::SizeMode();
  if (mode != "ld" && mode != "md") return {static_cast<float>(w), static_cast<float>(h)};
  // A picture 430 wide becomes 200 on "ld" and 320 on "md".
  double mul = mode == "md" ? 1.6 : 1.0;
  return {static_cast<float>(engine::core::mathf::roundHalfEven(w / 2.15 * mul)),
          static_cast<float>(engine::core::mathf::roundHalfEven(h / 2.15 * mul))};
}

// The picture's name as one path segment of the address: "/" is encoded, and so are the dots of
// a name that is only dots, so that a server's answer never points elsewhere on its host.
std::string encodePath(const std::string& name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // ".." becomes "%2E%2E", while "a.b/c" becomes "a.b%2Fc". An empty name also counts as only
  // dots, but still gives an empty result.
  const bool dotSegment = name.find_first_not_of('.') == std::string::npos;
  std::string out;
  // The unsigned type matters: a plain char above 0x7F could be negative, which isalnum does not
  // accept and which would index kHex below zero.
  for (unsigned char c : name) {
    bool plain = std::isalnum(c) || c == '-' || c == '_' || c == '~' || (c == '.' && !dotSegment);
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

// A file name, not a document: longer answers are not a picture's name, and the query's answer is
// not read beyond a few of them.
constexpr size_t kMaxPictureNameBytes = 255;
constexpr size_t kMaxAnswerBytes = 4096;

std::string trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

std::shared_ptr<engine::render::Texture> toTexture(const Image& picture) {
  return std::make_shared<engine::render::Texture>(picture.width(), picture.height(), picture.pixels());
}

}  // namespace

void SuperAd::registerType() {
  engine::core::registerEnum<SuperAdModes>(
      "qxSuperAd/SuperAdModes", {{"Smart", 0}, {"SmartRefAlign", 1}, {"Legacy", 2}, {"TextureOnly", 3}});
  engine::core::registerEnum<AlignModes>("qxSuperAd/AlignModes",
                                         {{"Left", 0}, {"Right", 1}, {"Center", 2}, {"TopCenter", 3}, {"TopLeft", 4},
                                          {"TopRight", 5}, {"BottomCenter", 6}, {"BottomLeft", 7}, {"BottomRight", 8}});
  engine::core::registerComponent<SuperAd>("qxSuperAd")
      .field("AdMode", &SuperAd::AdMode)
      .field("Alignment", &SuperAd::Alignment)
      .field("aa", &SuperAd::aa)
      .field("aar", &SuperAd::aar)
      .field("laa", &SuperAd::laa)
      .field("ReferenceField", &SuperAd::ReferenceField)
      .field("deliveredTexture", &SuperAd::deliveredTexture)
      .field("displayTex", &SuperAd::displayTex)
      .field("deliveredMsg", &SuperAd::deliveredMsg)
      .field("loading", &SuperAd::loading)
      .field("swapNow", &SuperAd::swapNow)
      .field("clicked", &SuperAd::clicked)
      .field("useBackLink", &SuperAd::useBackLink)
      .field("adlog", &SuperAd::adlog);
}

void SuperAd::start() {
  if (AdMode == SuperAdModes::SmartRefAlign && !ReferenceField) {
    AdMode = SuperAdModes::Smart;
    Log::error("[qxSuperAd]: You try to align the ad, but the ReferenceField is empty.");
  }
  if (AdMode == SuperAdModes::Legacy && Alignment != AlignModes::TopCenter) {
    Alignment = AlignModes::TopCenter;
    Log::warning("[qxSuperAd]: Legacy ad can only be aligned to top center.");
  }
  // The stored preference replaces the value set on the component.
  useBackLink = engine::platform::PreferenceStore::current().getInt("GsSBL", 0);
}

void SuperAd::update() {
  if (displayTex) {
    // Copied on each update so that the ad follows colour changes of the field.
    if (AdMode == SuperAdModes::SmartRefAlign && ReferenceField) displayTex->color = ReferenceField->color;
    if (!clicked && releasedOverPicture()) handleTap();
    return;
  }
  // In TextureOnly mode displayTex is empty again after createAdField, so there deliveredTexture
  // is what stops further loads.
  if (!loading && !deliveredTexture) {
    loading = true;
    startRoutine(loadImages());
  }
}

bool SuperAd::releasedOverPicture() const {
  using engine::input::Input;
  for (const auto& touch : Input::touches()) {
    if (touch.phase == engine::input::TouchPhase::Ended && displayTex->hitTest(touch.position)) return true;
  }
  return Input::getMouseButtonUp(0) && displayTex->hitTest(Input::mousePosition());
}

// Values of useBackLink other than 0 and 1, negative ones too, lead to the web site.
std::string SuperAd::storeAddress() const {
  const AdSettings& s = AdSettings::current();
  if (useBackLink == 0) return s.developerPageUrl;
  if (useBackLink == 1) return s.alternativeStoreUrl;
  return s.webSiteUrl;
}

void SuperAd::handleTap() {
  // update stops testing for taps once this is set, so a second tap neither logs nor opens
  // anything. The tap is logged even when the address turns out empty.
  clicked = true;
  game::data::IO::LogActionCall(laa, game::data::ActionName::AdImage);
  std::string address = storeAddress();
  if (!address.empty()) engine::platform::DeviceServices::current().openUrl(address);
}

// Shown, refused or failed, the load reaches the pause at the end, and loading stays true until
// then, so a server that does not answer is asked again only after kRetryPause.
engine::core::Routine SuperAd::loadImages() {
  engine::platform::HttpOptions nameOnly;
  nameOnly.maxBytes = kMaxAnswerBytes;
  auto query = engine::platform::HttpClient::current().get(aa, nameOnly);
  co_await engine::core::waitFor(query);
  std::string name = query->ok() ? trimmed(query->body()) : std::string();
  if (name.size() > kMaxPictureNameBytes) {
    Log::warning("[qxSuperAd]: ignored a picture name of " + std::to_string(name.size()) + " bytes (at most " +
                 std::to_string(kMaxPictureNameBytes) + ")");
    // An empty name skips cache and download, so an overlong answer ends like a failed query.
    name.clear();
  }
  if (!name.empty()) {
    Image cached = AdCache::FromAdCache(name);
    // A narrower cached picture counts as a miss and is downloaded again.
    if (cached.width() >= AdCache::kMinCachedWidth) {
      createAdField(cached);
    } else {
      auto download = engine::platform::HttpClient::current().get(aar + encodePath(name));
      co_await engine::core::waitFor(download);
      // The failure text can stay empty because it is not logged: the warning below is only for
      // bytes that arrived but did not decode.
      auto picture = download->ok() ? Image::decode(download->body()) : engine::core::Result<Image>::failure("");
      if (picture) {
        createAdField(picture.value());
        // Comes after createAdField because it moves the picture out of the result.
        AdCache::ToAdCache(AdDownload{download->url(), std::move(picture).value()});
      } else if (download->ok()) {
        Log::warning("[qxSuperAd]: the picture " + download->url() + " cannot be shown: " + picture.error());
      }
    }
  }
  co_await engine::core::waitSeconds(kRetryPause);
  loading = false;
}

// The field is built in full for each mode; the switch then places it, or in TextureOnly mode
// removes it and keeps only the texture.
void SuperAd::createAdField(const Image& picture) {
  auto* field = engine::core::GameObject::create("sField");
  field->transform().setParent(&transform(), false);
  field->transform().setLocalScale({0.0f, 0.0f, 1.0f});
  auto* tex = field->addComponent<engine::gui::ScreenTexture>();
  tex->texture = toTexture(picture);
  displayTex = tex;
  switch (AdMode) {
    case SuperAdModes::Smart:
      field->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
      tex->pixelInset = getAlignedRect(picture.width(), picture.height());
      break;
    case SuperAdModes::SmartRefAlign:
      // start has checked this, but the field may have gone during the download; the ad then falls
      // back to its Alignment.
      if (ReferenceField) {
        field->transform().setPosition(ReferenceField->transform().position());
        tex->pixelInset = getAttachedRect(picture.width(), picture.height(), ReferenceField->pixelInset);
      } else {
        tex->pixelInset = getAlignedRect(picture.width(), picture.height());
      }
      break;
    case SuperAdModes::Legacy:
      field->transform().setLocalPosition({0.5f, 0.95f, 1.0f});
      tex->pixelInset = getAlignedRect(picture.width(), picture.height());
      break;
    case SuperAdModes::TextureOnly:
      engine::core::destroy(field);
      displayTex.reset();
      deliveredTexture = tex->texture;
      break;
  }
}

Rect SuperAd::getAlignedRect(int w, int h) const {
  Size s = scaled(w, h);
  Vector2 offset;
  // Offsets count from the anchor with y growing upward. For a size of 200 by 100, Center gives
  // (-100, -50) and TopRight (-200, -100), so the named edge or corner lies on the anchor.
  switch (Alignment) {
    case AlignModes::Left: offset = {0.0f, -s.h / 2}; break;
    case AlignModes::Right: offset = {-s.w, -s.h / 2}; break;
    case AlignModes::Center: offset = {-s.w / 2, -s.h / 2}; break;
    case AlignModes::TopCenter: offset = {-s.w / 2, -s.h}; break;
    case AlignModes::TopLeft: offset = {0.0f, -s.h}; break;
    case AlignModes::TopRight: offset = {-s.w, -s.h}; break;
    case AlignModes::BottomCenter: offset = {-s.w / 2, 0.0f}; break;
    case AlignModes::BottomLeft: offset = {0.0f, 0.0f}; break;
    case AlignModes::BottomRight: offset = {-s.w, 0.0f}; break;
  }
  return Rect(offset.x, offset.y, s.w, s.h);
}

Rect SuperAd::getAttachedRect(int w, int h, const Rect& r) const {
  Size s = scaled(w, h);
  // The right edge lies at x 0 and the top edge 2 below the lower edge of r: with r.y 10 and
  // height 50, y is -42 and the top is at 8. Alignment and r.x play no part.
  return Rect(-s.w, r.y - (s.h + 2), s.w, s.h);
}

}  // namespace game::ads
