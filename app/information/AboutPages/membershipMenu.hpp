// The two membership menus: one tile for each category of membership, each
// opening the menu's own article about it.
#pragma once

#include <array>

#include "shell/menuActions.hpp"
#include "shell/menuScreen.hpp"
#include "shell/sceneNames.hpp"

namespace app::membership {

inline constexpr const char* kCategories[] = {"Manufacturer / Importer", "Service and / or Fitting Agent",
                                              "Ancillary Equipment", "Owners & Operators",
                                              "Provisional Membership"};

inline std::vector<pindleLib::MenuRow> rows(const std::array<const char*, 5>& articles) {
  std::vector<pindleLib::MenuRow> out;
  for (size_t i = 0; i < articles.size(); ++i) {
    const char* category = kCategories[i];
    const char* id = articles[i];
    out.push_back({.iconPath = "IMG/Icons/oskra.jpg", .title = category,
                   .callback = [category, id] { openArticle("info", category, id); }});
  }
  return out;
}

// A menu headed title whose tiles open the articles, in the order of the categories.
class Menu : public MenuScreen {
 public:
  Menu(const char* title, const std::array<const char*, 5>& articles)
      : MenuScreen({.title = title, .left = LeftButton::Back,
                    .back = [] { backToParent(scene::kAboutOskra, "info", {scene::kAboutOskra}); },
                    .backWidth = 20, .backHeight = 17},
                   rows(articles), oneLineTiles(140)) {}
};

}  // namespace app::membership
