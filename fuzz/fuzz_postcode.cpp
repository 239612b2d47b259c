// The postcode service's reply: the first NUL-ended piece is the postcode
// as typed, the rest the reply body. The field shows the postcode, or
// "invalid postcode", or keeps its text when the reply does not decode.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/controls.hpp"
#include "fuzz_rig.hpp"
#include "shell/globalHelpers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Rig& r = fuzzing::sharedRig();
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t cut = input.find('\0');
  std::string postcode = input.substr(0, cut), body = cut == std::string::npos ? "" : input.substr(cut + 1);

  auto reply = app::readPostcodeReply(body);
  if (!reply.readable && reply.valid) __builtin_trap();

  auto field = eng::TextField::make(&r.h->runtime().stage(), 0, 0, 100, 30);
  field->setText("typed");
  app::checkPostCode(postcode, field);
  r.h->http().respondLast(eng::headless::ScriptedHttp::ok(body));
  r.h->frame();
  const std::string expected = !reply.readable ? "typed" : reply.valid ? postcode : "invalid postcode";
  if (field->text() != expected) __builtin_trap();
  field->removeSelf();
  r.h->natives().attached.clear();
  r.h->http().sent().clear();
  r.h->console().clear();
  return 0;
}
