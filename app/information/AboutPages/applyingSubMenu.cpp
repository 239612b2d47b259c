// How to apply for membership, by category; the first two categories share
// one article.
#include "information/AboutPages/membershipMenu.hpp"

namespace app {
namespace {

struct Applying : membership::Menu {
  Applying() : Menu("Applying for Membership", {"46", "46", "47", "48", "60"}) {}
};
ENG_REGISTER_SCENE(scene::kApplying, Applying);

}  // namespace
}  // namespace app
