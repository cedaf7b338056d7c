// The texts of the privacy and terms dialog. Every line closes the markup it opens, so that any
// window of consecutive lines renders on its own; lines stay within about 90 characters.
#include <initializer_list>
#include <string>

#include "game/flow/policy_controller.h"

namespace game::flow {

namespace {

// Puts a line feed before each added line, so the result has none at its end: "A" with "b" and "c"
// gives "A\nb\nc". An empty list returns the first string unchanged.
std::string joined(const std::string& first, std::initializer_list<const char*> lines) {
  std::string out = first;
  for (const char* line : lines) {
    // Each list entry becomes one entry of msgSplitted when buildText() splits the text again. A
    // line feed inside an entry would therefore count as a further line for scrolling.
    out += '\n';
    out += line;
  }
  return out;
}

}  // namespace

// Not static, because heading() reads the font size kept in fSize. It has to be called after
// start() has set that value; the size is written into the string, so a later change of fSize does
// not reach text already built.
std::string PolicyController::getNewPrivacyText() const {
  // The heading and six lines take indices 0 to 6 of the line list. At a bias of 0 the window
  // covers 0 to 14, so the player first sees this whole block, the withdrawal notice at 8, and the
  // licence heading at 10 with four lines below it. Longer text here pushes the notice down. The
  // button name in the last line is plain bold text; the press itself is taken by the Info element
  // in pressButtons().
  return joined(heading("Information about privacy:"), {
      "Parking is free to play because it shows ads. To keep it free we use services of Google",
      "(AdMob and the ad consent service). These services use identifiers of your device to",
      "personalise content and ads, to offer social media features and to analyse our traffic.",
      "Information about how you use the game may be shared with our social media, advertising",
      "and analytics partners, who may combine it with other data you gave them.",
      "Tap <b>More Information</b> to read our full privacy policy and the policies of our partners.",
  });
}

// Static, unlike the other blocks, because it has no heading and so needs no font size.
std::string PolicyController::getWithdrawText() {
  // A single line without line feeds. The blank lines around it come from the separators in
  // buildText(), so adding some here would widen the gap and lengthen the scroll.
  return "You can <b>withdraw your consent at any time</b> by uninstalling the game from your device.";
}

// The longest block, with its heading and 59 lines at indices 10 to 69. It sets most of the scroll
// length: len is 88 for the whole text, and each line added here raises it by one. That also makes
// the same finger movement pass slightly more text, since from is len times the bias.
std::string PolicyController::getEulaText() const {
  // Each entry needs its comma: two neighbouring string literals without one are joined by the
  // language into a single long line, with no error. The italic tags are repeated on each
  // introductory line because msgCurrent() copies lines as they are and does not reopen a tag from
  // a line above the window. For the same reason a clause that runs over several entries has only
  // its title in bold, within the first of them.
  return joined(heading("End-User Licence Agreement of Quillon Studios"), {
      "<i>Please read this agreement carefully before you install or use the game.</i>",
      "<i>By installing, copying or using the game you agree to be bound by its terms.</i>",
      "<i>If you do not agree, do not install the game, or remove it from your device.</i>",
      "<i>This agreement is between you and Quillon Studios, the maker of the game.</i>",
      "<i>It covers the game, its updates and all content that comes with it.</i>",
      "<b>1. Licence.</b> Quillon Studios grants you a personal, non-exclusive, non-transferable",
      "and revocable licence to install and use the game on devices that you own or control,",
      "for your own private and non-commercial entertainment.",
      "The licence begins when you install the game and lasts until you remove it",
      "or until it ends under this agreement.",
      "The licence ends at once, without notice, if you break any term of this agreement.",
      "When the licence ends you must remove the game and every copy of it.",
      "<b>2. Restrictions.</b> You may not sell, rent, lease, lend or sublicense the game.",
      "You may not copy the game except as needed to install and use it under this licence.",
      "You may not decompile, disassemble or reverse engineer the game or any part of it,",
      "except where the law allows this in spite of this restriction.",
      "You may not modify the game, make works based on it or remove any notice from it.",
      "You may not use cheats, automation or unauthorised software to change how it plays.",
      "You may not use the game in any way that breaks the law or the rights of others.",
      "You may not use the game's content outside the game without our written permission.",
      "<b>3. Ownership.</b> The game is licensed, not sold. Quillon Studios and its licensors",
      "own all rights, title and interest in the game, including code, pictures, sounds,",
      "music, texts, names and logos, and every copy of them.",
      "All rights that this agreement does not grant to you expressly are reserved.",
      "Trademarks shown in the game belong to their owners.",
      "<b>4. Limited warranty.</b> The game is provided \"as is\" and \"as available\".",
      "To the extent the law allows, Quillon Studios gives no warranty of any kind,",
      "express or implied, including warranties of merchantability, of fitness",
      "for a particular purpose and of non-infringement.",
      "We do not promise that the game will run without interruption or errors,",
      "that it works on every device, or that every error will be corrected.",
      "Some countries do not allow these exclusions; there they apply as far as allowed.",
      "<b>5. Limited liability.</b> To the extent the law allows, Quillon Studios is not liable",
      "for any indirect, incidental, special or consequential damages, such as lost data,",
      "lost profits, device failures or interruptions, that come from using the game",
      "or from being unable to use it, even if we were told that they might happen.",
      "Our whole liability for any claim is limited to the amount you paid for the game,",
      "if any. Nothing in this agreement limits liability that the law does not allow",
      "to be limited, such as liability for intent or gross negligence.",
      "<b>6. Governing law and venue.</b> This agreement is governed by the laws of the country",
      "in which Quillon Studios has its seat, without regard to its conflict of laws rules.",
      "Courts at that seat are the place of jurisdiction for all disputes, as far as",
      "the law allows. Rights that you have as a consumer under the laws of the country",
      "where you live remain unaffected.",
      "<b>7. Indemnification.</b> You agree to indemnify and hold harmless Quillon Studios,",
      "its employees and its partners from any claims, losses and costs, including",
      "reasonable legal fees, that come from your breach of this agreement",
      "or from your misuse of the game.",
      "This duty survives the end of this agreement.",
      "<b>8. Privacy statement.</b> The game itself collects no personal data that identifies",
      "you by name. It sends short anonymous usage reports, such as a mission started or won,",
      "to help us improve the game. Ads are served by Google, whose services may use",
      "identifiers of your device as explained in the privacy information above.",
      "Your settings and progress are stored on your device only.",
      "Our full privacy policy is available through the <b>More Information</b> button.",
      "By agreeing you confirm that you have read the privacy information.",
      "<b>Severability.</b> If any part of this agreement is held invalid or unenforceable,",
      "that part is limited as little as necessary, and the rest of the agreement",
      "stays in full force and effect.",
  });
}

// The last block of the text, and the one that decides how it ends. As joined() adds no final line
// feed, buildText() appends no empty line, and the closing name is the last entry.
std::string PolicyController::getProductText() const {
  // The heading is at index 71 and the last line at 87. At the end of the scroll the window starts
  // at 74, so it shows the last 14 lines of this block and the heading has already moved out of
  // view. Adding lines needs no other change, because the limit is worked out from len.
  return joined(heading("Product agreement and information"), {
      "The cars in Parking are free artistic interpretations. They are not models of real",
      "vehicles, and any likeness to a real vehicle, brand or maker is a coincidence.",
      "No maker of vehicles supports or endorses this game.",
      "We may change cars, missions, locations and rankings in later releases of the game,",
      "for example to fix errors, to balance the difficulty or to add new content.",
      "Progress that you made may be adjusted when missions change.",
      "In-app purchases, where offered, are handled by the store you installed the game from.",
      "Refunds of in-app purchases follow the rules of that store; we cannot refund them",
      "ourselves. Please contact the store's support for any refund request.",
      "In-app billing may not be available on every device or in every country,",
      "and we may change or end offers at any time.",
      "The game is ad-supported: it shows banners and, from time to time, full-screen ads",
      "between missions. Ads are served by Google; we do not control their content.",
      "Personalised ads are shown only when you consent; otherwise ads are not personalised.",
      "Thank you for playing Parking!",
      "Quillon Studios",
  });
}

}  // namespace game::flow
