// What the menu tiles of the sections do: open a server article in the
// article page, go back up to a parent menu, hand an address to the system.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

// Marks the page, names the article by its title and identifier (decimal
// digits) and shows the article page.
void openArticle(const std::string& page, const std::string& title, const std::string& id);

// Back to the parent menu: when the previous scene is one of `children` or a
// scene of the courses pages, shows the parent and marks its page; otherwise
// shows the previous scene again (home when there is none) and marks nothing.
void backToParent(const char* parent, const char* page, std::initializer_list<const char*> children);

// Hands the address to the system to open; whether it could is not examined.
void openExternal(const std::string& url);

// A tile's action: marks the page, stores `value` under `key` (when a key is
// given) and shows the scene.
std::function<void()> showOnPage(std::string page, std::string scene, std::string key = {}, nlohmann::json value = {});

}  // namespace app
