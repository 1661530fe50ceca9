// The about card, opened as a grown-up does (the padlock's sum, then the
// about button), in each language the system may ask for: the card a German
// parent reads is German, and so on, and English stays English.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Language.h"
#include "bridge/DesktopHost.h"
#include "bridge/Host.h"
#include "bridge/HostChannel.h"
#include "bridge/PlayerSettings.h"
#include "engine/assets/Assets.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "platform/headless/Offscreen.h"
#include "platform/host/HostOverlay.h"
#include "platform/sdl/DesktopHostOverlay.h"

namespace {

const eng::Node* findNode(const eng::Node& node, const std::string& name) {
  if (node.getName() == name) return &node;
  for (const auto& child : node.getChildren())
    if (const eng::Node* found = findNode(*child, name)) return found;
  return nullptr;
}

void click(platform::DesktopHostOverlay& overlay, const std::string& button) {
  const auto at = overlay.buttonCentre(button);
  ASSERT_TRUE(at) << button << " is not on screen";
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  overlay.handleEvent(e, *at);
  e.type = e.button.type = SDL_MOUSEBUTTONUP;
  overlay.handleEvent(e, *at);
}

// What a parent sees of a card of the corner ("about" or "help" opens it),
// started with LANG=locale.
struct SeenCard {
  eng::Image pixels;
  float nameRight = 0;  // where the card's red name ends, in design units
  float closeLeft = 0;  // where its close button begins
};

// The rightmost column of the name's red in the card's top band, in the picture's pixels.
int nameRightPixel(const eng::Texture& card) {
  int right = -1;
  const auto& rgba = card.pixels();
  for (int y = 0; y < card.pixelHeight() / 5; ++y) {
    for (int x = 0; x < card.pixelWidth(); ++x) {
      const std::size_t i =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(card.pixelWidth()) +
           static_cast<std::size_t>(x)) *
          4;
      if (rgba[i + 3] > 128 && rgba[i] > 180 && rgba[i + 1] < 110 && rgba[i + 2] < 100) {
        right = std::max(right, x);
      }
    }
  }
  return right;
}

SeenCard openCardWith(const char* locale, const std::string& opens = "about") {
  eng::SceneManager::instance().reset();
  eng::Assets::setRoot(BW_ASSET_DIR);
  eng::Assets::setLanguage(
      app::chooseLanguage(app::languagesFromEnvironment([&](const char* name) -> const char* {
                            return std::string(name) == "LANG" ? locale : nullptr;
                          }),
                          BW_ASSET_DIR));
  bridge::DesktopHostOptions options;
  options.gateSeed = 5;
  bridge::DesktopHost host(options);
  bridge::setHostChannel(&host);
  platform::DesktopHostOverlay overlay(host);
  bridge::openGrownUpsCorner();
  eng::DrawList list;
  overlay.draw(list);
  const int answer = host.gate()->answer();
  click(overlay, "key" + std::to_string(answer / 10));
  click(overlay, "key" + std::to_string(answer % 10));
  EXPECT_TRUE(host.cornerShown());
  overlay.draw(list);
  click(overlay, opens);
  EXPECT_TRUE(opens == "about" ? host.aboutShown() : host.helpShown());
  list.clear();
  overlay.draw(list);
  overlay.update(1.0);  // past its pop-in
  list.clear();
  overlay.draw(list);
  platform::Offscreen screen(960, 640);
  screen.render(list);
  std::filesystem::create_directories(BW_LANG_SHOTS_DIR);
  EXPECT_TRUE(screen.savePng(std::string(BW_LANG_SHOTS_DIR) + "/" + opens + "-" + locale + ".png"));
  SeenCard seen{screen.image()};
  const auto* card = dynamic_cast<const eng::Sprite*>(findNode(overlay.root(), "card"));
  EXPECT_NE(card, nullptr);
  if (card && card->getTexture()) {
    EXPECT_FALSE(eng::Assets::isPlaceholder(*card->getTexture())) << locale;
    const eng::Texture& picture = *card->getTexture();
    const eng::Rect box = card->getWorldBoundingBox();
    seen.nameRight = box.origin.x + static_cast<float>(nameRightPixel(picture) + 1) *
                                        box.size.width / static_cast<float>(picture.pixelWidth());
  }
  if (const eng::Node* close = findNode(overlay.root(), opens + "Close")) {
    seen.closeLeft = close->getWorldBoundingBox().origin.x;
  }
  bridge::setHostChannel(nullptr);
  eng::Assets::setLanguage({});
  eng::SceneManager::instance().reset();
  return seen;
}

// How many pixels of the card's middle (where its words are) differ.
int differingPixels(const eng::Image& a, const eng::Image& b) {
  int differ = 0;
  for (int y = 120; y < 520; ++y) {
    for (int x = 150; x < 810; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * 960 + static_cast<std::size_t>(x)) * 4;
      if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] ||
          a.rgba[i + 2] != b.rgba[i + 2])
        ++differ;
    }
  }
  return differ;
}

TEST(AboutCard, EachLanguageShowsItsOwnCardAndEnglishStaysEnglish) {
  const SeenCard english = openCardWith("en_GB.UTF-8");
  ASSERT_EQ(english.pixels.rgba.size(), std::size_t{960} * 640 * 4);
  const SeenCard plain = openCardWith("C");
  EXPECT_EQ(differingPixels(english.pixels, plain.pixels), 0) << "C and English: one card";

  const char* locales[] = {"de_DE.UTF-8", "es_ES.UTF-8", "fr_FR.UTF-8", "pl_PL.UTF-8",
                           "pt_BR.UTF-8"};
  std::vector<SeenCard> seen;
  for (const char* locale : locales) {
    SCOPED_TRACE(locale);
    seen.push_back(openCardWith(locale));
    // Every line is said anew: thousands of pixels of words change, not a few.
    EXPECT_GT(differingPixels(seen.back().pixels, english.pixels), 5000);
  }
  for (std::size_t i = 0; i < seen.size(); ++i)
    for (std::size_t j = i + 1; j < seen.size(); ++j)
      EXPECT_GT(differingPixels(seen[i].pixels, seen[j].pixels), 5000)
          << locales[i] << " and " << locales[j] << " show one card";
}

// The card's name is its language's: a long one ("La granja de Brindlewick")
// must still end before the close button, not run under it.
TEST(AboutCard, TheNameEndsBeforeTheCloseButtonInEveryLanguage) {
  for (const char* locale :
       {"en_GB.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8", "fr_FR.UTF-8", "pl_PL.UTF-8", "pt_BR.UTF-8"}) {
    SCOPED_TRACE(locale);
    const SeenCard seen = openCardWith(locale);
    ASSERT_GT(seen.closeLeft, 0) << "the close button is on the card";
    ASSERT_GT(seen.nameRight, 400) << "the red name is found";
    EXPECT_LT(seen.nameRight, seen.closeLeft);
  }
}

// Pixels of words along the help card's right edge, below its close
// button: a line too long for its language runs into them.
int wordsOverTheRightEdge(const eng::Image& shot) {
  int over = 0;
  for (int y = 150; y < 550; ++y) {
    for (int x = 895; x < 913; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * 960 + static_cast<std::size_t>(x)) * 4;
      if (shot.rgba[i] < 235 || shot.rgba[i + 1] < 230 || shot.rgba[i + 2] < 220) ++over;
    }
  }
  return over;
}

// The help card's words are the card's picture: a German parent reads them in
// German, and so on, each language its own.
TEST(AboutCard, EachLanguageShowsItsOwnHelpCard) {
  const SeenCard english = openCardWith("en_GB.UTF-8", "help");
  ASSERT_EQ(english.pixels.rgba.size(), std::size_t{960} * 640 * 4);
  EXPECT_EQ(wordsOverTheRightEdge(english.pixels), 0) << "a line runs off the card";
  const char* locales[] = {"de_DE.UTF-8", "es_ES.UTF-8", "fr_FR.UTF-8", "pl_PL.UTF-8",
                           "pt_BR.UTF-8"};
  std::vector<SeenCard> seen;
  for (const char* locale : locales) {
    SCOPED_TRACE(locale);
    seen.push_back(openCardWith(locale, "help"));
    EXPECT_GT(differingPixels(seen.back().pixels, english.pixels), 5000);
    EXPECT_EQ(wordsOverTheRightEdge(seen.back().pixels), 0) << "a line runs off the card";
  }
  for (std::size_t i = 0; i < seen.size(); ++i)
    for (std::size_t j = i + 1; j < seen.size(); ++j)
      EXPECT_GT(differingPixels(seen[i].pixels, seen[j].pixels), 5000)
          << locales[i] << " and " << locales[j] << " show one help card";
}

// The corner's language badge names the language spoken, in itself; a press
// speaks the next one at once: the badge and the about card change, and the
// choice is handed on to be kept.
TEST(AboutCard, TheCornersLanguageBadgeSpeaksTheNextLanguageAtOnce) {
  eng::SceneManager::instance().reset();
  eng::Assets::setRoot(BW_ASSET_DIR);
  eng::Assets::setLanguage({});
  bridge::DesktopHostOptions options;
  options.gateSeed = 5;
  options.languages = app::languagesIn(BW_ASSET_DIR);
  ASSERT_GE(options.languages.size(), 6u);
  EXPECT_EQ(options.languages.front(), "en");
  std::vector<std::string> kept;
  options.settingsChanged = [&](const bridge::PlayerSettings& s) {
    kept.push_back(s.language);
    eng::Assets::setLanguage(app::chooseLanguage({s.language}, BW_ASSET_DIR));
  };
  bridge::DesktopHost host(options);
  bridge::setHostChannel(&host);
  platform::DesktopHostOverlay overlay(host);
  platform::Offscreen screen(960, 640);
  auto look = [&] {
    eng::DrawList list;
    overlay.draw(list);
    overlay.update(1.0);
    list.clear();
    overlay.draw(list);
    screen.render(list);
    return screen.image();
  };
  bridge::openGrownUpsCorner();
  look();
  const int answer = host.gate()->answer();
  click(overlay, "key" + std::to_string(answer / 10));
  click(overlay, "key" + std::to_string(answer % 10));
  ASSERT_TRUE(host.cornerShown());
  const eng::Image english = look();
  const auto badge = overlay.buttonCentre("language");
  ASSERT_TRUE(badge) << "the corner shows the language badge";
  // A grown-up's finger lands a little off the badge's middle.
  const auto pixelsOfBadge = [&](const eng::Image& image) {
    std::vector<std::uint8_t> out;
    for (int y = -30; y < 30; ++y)
      for (int x = -45; x < 45; ++x) {
        const auto px = static_cast<std::size_t>(
            ((640 - static_cast<int>(badge->y) + y) * 960 + static_cast<int>(badge->x) + x) * 4);
        out.insert(out.end(), image.rgba.begin() + static_cast<std::ptrdiff_t>(px),
                   image.rgba.begin() + static_cast<std::ptrdiff_t>(px) + 3);
      }
    return out;
  };
  SDL_Event e{};
  e.type = e.button.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  const eng::Vec2 off = *badge + eng::Vec2{20, -18};
  overlay.handleEvent(e, off);
  e.type = e.button.type = SDL_MOUSEBUTTONUP;
  overlay.handleEvent(e, off);
  ASSERT_EQ(kept, std::vector<std::string>{options.languages[1]}) << "the next language is kept";
  EXPECT_EQ(eng::Assets::language(), options.languages[1]);
  const eng::Image second = look();
  EXPECT_NE(pixelsOfBadge(second), pixelsOfBadge(english)) << "the badge says the new language";
  click(overlay, "about");
  ASSERT_TRUE(host.aboutShown());
  const eng::Image card = look();
  host.closeAbout();
  // Round every language back to English: the badge and the card follow each.
  for (std::size_t i = 2; i <= options.languages.size(); ++i) click(overlay, "language");
  EXPECT_EQ(kept.back(), "en");
  EXPECT_EQ(eng::Assets::language(), "");
  EXPECT_EQ(pixelsOfBadge(look()), pixelsOfBadge(english)) << "English again";
  click(overlay, "about");
  EXPECT_GT(differingPixels(look(), card), 5000)
      << "the card a parent opened before is English now";
  bridge::setHostChannel(nullptr);
  eng::Assets::setLanguage({});
  eng::SceneManager::instance().reset();
}

}  // namespace

// The page fetches the corner's cards after the title: a grown-up who opens
// the about card before it came sees its place, then the card itself as soon
// as it is in, without closing it.
TEST(AboutCard, ACardOpenedBeforeItsPictureCameShowsItOnceItDoes) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("bw-late-card-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  fs::copy(fs::path(BW_ASSET_DIR) / "host", root / "host", fs::copy_options::recursive);
  fs::copy_file(fs::path(BW_ASSET_DIR) / eng::Assets::kSizeIndex, root / eng::Assets::kSizeIndex);
  const fs::path card = root / "host/corner/about_card.png";
  ASSERT_TRUE(fs::remove(card));
  eng::SceneManager::instance().reset();
  eng::Assets::setRoot(root.string());
  eng::Assets::setLanguage({});
  bridge::DesktopHostOptions options;
  options.gateSeed = 5;
  bridge::DesktopHost host(options);
  bridge::setHostChannel(&host);
  platform::HostOverlay overlay(host);
  eng::DrawList list;
  const auto look = [&] {
    list.clear();
    overlay.draw(list);
    overlay.update(1.0);
    list.clear();
    overlay.draw(list);
  };
  const auto press = [&](const std::string& button) {
    look();
    const auto at = overlay.buttonCentre(button);
    ASSERT_TRUE(at) << button << " is not on screen";
    overlay.pointerDown(*at + eng::Vec2{10, -8});
    overlay.pointerUp(*at + eng::Vec2{10, -8});
  };
  bridge::openGrownUpsCorner();
  const int answer = [&] {
    look();
    return host.gate()->answer();
  }();
  press("key" + std::to_string(answer / 10));
  press("key" + std::to_string(answer % 10));
  press("about");
  ASSERT_TRUE(host.aboutShown());
  look();
  const auto* shown = dynamic_cast<const eng::Sprite*>(findNode(overlay.root(), "card"));
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(shown->getTexture(), nullptr);
  EXPECT_TRUE(eng::Assets::isPlaceholder(*shown->getTexture())) << "not in yet";
  EXPECT_EQ(overlay.wordPicturesMissing(), 1);

  fs::copy_file(fs::path(BW_ASSET_DIR) / "host/corner/about_card.png", card);
  overlay.picturesArrived();
  look();
  EXPECT_TRUE(host.aboutShown()) << "the card stays open";
  ASSERT_NE(shown->getTexture(), nullptr);
  EXPECT_FALSE(eng::Assets::isPlaceholder(*shown->getTexture()));
  EXPECT_EQ(overlay.wordPicturesMissing(), 0);
  EXPECT_GT(shown->getContentSize().width, float{eng::Assets::kPlaceholderSize})
      << "drawn at the card's own size";

  bridge::setHostChannel(nullptr);
  eng::SceneManager::instance().reset();
  eng::Assets::setRoot(BW_ASSET_DIR);
  fs::remove_all(root);
}
