// Callbacks that do nothing once their owner has gone.
//
//   field->listener = eng::guard(result, [](eng::Text& r, const eng::FieldEvent& ev) { r.setText(ev.text); });
//   http->request(req, eng::guard(page, [](const eng::HttpResponse& r) { ... }));
//
// The callback holds its owners weakly. An owner has gone when it has been
// freed or, for a display object, removed from the tree; the callback then
// returns a default value (false, nullopt, ...) without calling fn. fn may
// take the owners first, as references, followed by the callback's arguments.
#pragma once

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/display.hpp"

namespace eng {

namespace detail {

template <class T> bool alive(const std::shared_ptr<T>& p) {
  if (!p) return false;
  if constexpr (std::is_base_of_v<Object, T>) return !p->removed();
  return true;
}

template <class F, class... T, class... A> decltype(auto) callWithOwners(const F& fn, std::tuple<T&...> owners, A&&... a) {
  if constexpr (std::is_invocable_v<const F&, T&..., A...>)
    return std::apply([&](T&... o) -> decltype(auto) { return fn(o..., std::forward<A>(a)...); }, owners);
  else
    return fn(std::forward<A>(a)...);
}

}  // namespace detail

// Several owners: the callback does nothing once any of them has gone.
template <class... T, class F> auto guard(const std::tuple<std::shared_ptr<T>...>& owners, F fn) {
  return [weak = std::tuple<std::weak_ptr<T>...>(owners), fn = std::move(fn)](auto&&... a) {
    using R = decltype(detail::callWithOwners(fn, std::tuple<T&...>(std::declval<T&>()...),
                                              std::forward<decltype(a)>(a)...));
    auto locked = std::apply([](const auto&... w) { return std::make_tuple(w.lock()...); }, weak);
    bool all = std::apply([](const auto&... p) { return (detail::alive(p) && ...); }, locked);
    if (!all) {
      if constexpr (std::is_void_v<R>)
        return;
      else
        return R{};
    }
    return std::apply(
        [&](const auto&... p) -> R {
          return detail::callWithOwners(fn, std::tuple<T&...>(*p...), std::forward<decltype(a)>(a)...);
        },
        locked);
  };
}

template <class T, class F> auto guard(const std::shared_ptr<T>& owner, F fn) {
  return guard(std::tuple<std::shared_ptr<T>>(owner), std::move(fn));
}

// Several owners of possibly different types, as in guard(owners(a, b), fn).
template <class... T> std::tuple<std::shared_ptr<T>...> owners(const std::shared_ptr<T>&... o) { return {o...}; }

}  // namespace eng
