// The login with any password and any records: the hash reply, the user
// record and its stored password form (unsalted or salted MD5, bcrypt).
// Pieces at NUL bytes: password, hash, stored form, salt, the rest of the
// user record as JSON members.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/digest.hpp"
#include "fuzz_inputs.hpp"
#include "fuzz_rig.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/webService.hpp"

namespace {

using Json = nlohmann::json;
namespace ws = webService;

void answerNewest(const std::string& body) {
  fuzzing::sharedRig().h->http().respondLast(eng::headless::ScriptedHttp::ok(body));
  fuzzing::sharedRig().h->frame();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Rig& r = fuzzing::sharedRig();
  auto parts = fuzzing::pieces(data, size);
  parts.resize(std::max<size_t>(parts.size(), 5));
  const std::string &password = parts[0], &hash = parts[1], &stored = parts[2], &salt = parts[3];

  // The token: only characters of the hash, one per password character at most.
  auto token = ws::buildToken(password, hash);
  if (!token || token->size() > password.size()) __builtin_trap();
  for (char c : *token)
    if (hash.find(c) == std::string::npos) __builtin_trap();
  // The MD5 forms always match the password they were made from.
  if (!ws::passwordMatches(password, app::md5Hex(password + salt), salt)) __builtin_trap();
  if (!ws::passwordMatches(password, app::md5Hex(password), std::nullopt)) __builtin_trap();
  (void)ws::passwordMatches(password, stored, salt.empty() ? std::nullopt : std::optional<std::string>(salt));

  // The whole login, the replies built with the fuzzed texts in them.
  Json hashReply = {{"status", 1}};
  hashReply["hash"] = hash;
  Json record = Json::object();
  Json extra = Json::parse(parts[4], nullptr, false);
  if (extra.is_object()) record = extra;
  record["password"] = stored;
  if (!salt.empty()) record["salt"] = salt;
  auto text = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
  ws::initiateLogin("fuzz", password);
  answerNewest(text(hashReply));
  answerNewest(text({{"data", record}}));
  if (ws::loginInProgress()) __builtin_trap();
  Json saved = pindleLib::getSaveValue("userDetails");
  if (saved.is_object() && saved["data"].is_object() && saved["data"].contains("password")) __builtin_trap();
  // The login never waits for more, whatever came: the next one goes out.
  size_t before = r.h->http().sent().size();
  ws::initiateLogin("fuzz", password);
  if (r.h->http().sent().size() != before + 1) __builtin_trap();
  r.h->http().respondLast(eng::headless::ScriptedHttp::networkError());
  r.h->frame();

  pindleLib::setSaveValue("userDetails", nullptr);
  r.h->alerts().all().clear();
  r.h->http().sent().clear();
  r.h->console().clear();
  return 0;
}
