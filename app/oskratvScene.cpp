#include "sectionStub.hpp"

namespace app {
namespace {
struct OskratvScene : SectionStub {
  OskratvScene() : SectionStub({.title = "OSKRA TV", .left = Left::Home, .settings = true}) {}
};
ENG_REGISTER_SCENE("oskratvScene", OskratvScene);
}  // namespace
}  // namespace app
