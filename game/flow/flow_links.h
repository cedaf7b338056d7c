#pragma once
// The studio's addresses that the menus open in the browser: build settings, empty by default;
// an empty address opens nothing.
#include <string>
#include <string_view>

namespace game::flow {

class FlowLinks {
 public:
  // The store or site page for a back-link choice: 0 the store page, 1 the alternative store,
  // 2 (or any other value) the web site.
  static std::string storePage(int backLink);
  static std::string socialPage();
  static std::string privacyPolicy();
  // Opens the address in the system browser; does nothing for an empty one.
  static void open(std::string_view url);
};

}  // namespace game::flow
