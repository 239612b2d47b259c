// Why join the association, by category of membership.
#include "information/AboutPages/membershipMenu.hpp"

namespace app {
namespace {

struct WhyJoin : membership::Menu {
  WhyJoin() : Menu("Why Join OSKRA", {"43", "246", "45", "9", "59"}) {}
};
ENG_REGISTER_SCENE(scene::kWhyJoin, WhyJoin);

}  // namespace
}  // namespace app
