#include "shell/pindleLib_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/runtime.hpp"
#include "shell/globals.hpp"
#include "shell/jsonText.hpp"
#include "shell/numberText.hpp"

namespace app {
struct SaveStore {
  Json table = Json::object();
  bool loaded = false;
  int keptWatch = 0;  // the watcher that looks for secrets the keyring did not take
  bool keptWatched = false;
};
}  // namespace app

namespace pindleLib {

namespace {

constexpr const char* kFileName = "savedData.json";
// Where files that do not decode are put aside, for a look by hand: the
// newest as ".1", the earlier ones a number up, the oldest dropped past the last.
constexpr const char* kSetAsideName = "savedData.json.unreadable";
constexpr int kSetAsideCopies = 3;
// The table holds replies' values a few levels down.
constexpr int kMaxTableDepth = app::kMaxJsonDepth + 8;
// These names are the keys in the credential store, so changing one loses touch with secrets
// already kept under it. The token's name is also its key in old save files.
constexpr const char* kPasswordEntry = "savedPassword";
constexpr const char* kTokenEntry = "cyperToken";

std::function<long(int, const char*, std::size_t)>& writeHook() {
  // A local static is built on first call, so the hook does not depend on the order in which
  // globals are set up.
  static std::function<long(int, const char*, std::size_t)> hook;
  return hook;
}

app::SaveStore& store() {
  auto& g = app::G();
  if (!g.saveStore) g.saveStore = std::make_shared<app::SaveStore>();
  return *g.saveStore;
}

eng::CredentialStore* credentials() {
  return eng::Runtime::hasCurrent() ? eng::rt().services().credentials : nullptr;
}

std::string filePath(const std::string& name = kFileName) {
  auto* files = eng::rt().services().files;
  return files ? files->path(name) : name;
}

// The table the content decodes to, or nothing.
std::optional<Json> decodeTable(const std::string& content) {
  Json j = app::decodeJson(content, kMaxTableDepth);
  // Valid JSON of another kind, such as an array, is refused too, since the lookups need an
  // object.
  if (!j.is_object()) return std::nullopt;
  return j;
}

// A secret found in an old file, as text; nullopt for values that are no secret at all.
std::optional<std::string> secretText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  // A password saved as the number 1234 becomes the text "1234".
  if (v.is_number()) return v.dump();
  return std::nullopt;
}

long writeSome(int fd, const char* p, std::size_t n) {
  if (writeHook()) return writeHook()(fd, p, n);
  return static_cast<long>(::write(fd, p, n));
}

// Writes the text to a fresh owner-only file beside the target and renames it
// over the target, so the old file stays whole until the new one is.
bool writeAtomically(const std::string& path, const std::string& text) {
  // The temporary file sits in the target's own folder because rename cannot move a file across
  // file systems.
  std::string tmpl = path + ".XXXXXX";
  // mkstemp writes the chosen name over the six X's, so it needs a writable, null-terminated
  // buffer.
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  const char* p = text.data();
  std::size_t left = text.size();
  while (ok && left > 0) {
    long n = writeSome(fd, p, left);
    // A signal stopped the write before any byte went out, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 counts as failure as well; retrying it could loop forever.
    if (n <= 0) {
      ok = false;
      break;
    }
    // A write may take only part of the bytes: with 100 left and 60 written, the next turn starts
    // 60 further on with 40 left.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // The bytes are flushed before the rename, so that a crash does not leave the final name on a
  // file whose content never reached the disk.
  if (ok) ok = ::fsync(fd) == 0;
  // The descriptor is closed on every path, and an error reported only at closing still stops the
  // rename.
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(name.data(), path.c_str()) == 0;
  if (!ok) ::unlink(name.data());
  return ok;
}

void writeTable() {
  // Invalid UTF-8 in a value is written as the replacement character; the default handler would
  // throw instead.
  std::string text = store().table.dump(-1, ' ', false, Json::error_handler_t::replace);
  // The table in memory keeps its values either way.
  if (!writeAtomically(filePath(), text)) eng::rt().print("Could not write " + std::string(kFileName));
}

// Moves secrets that an earlier install kept in the file to the credential
// store. Returns true when the table changed.
bool moveSecretsOut(Json& table) {
  bool changed = false;
  auto ud = table.find("userDetails");
  if (ud != table.end() && ud->is_object()) {
    if (auto pw = ud->find("password"); pw != ud->end()) {
      if (auto text = secretText(*pw)) setSavedPassword(*text);
      ud->erase(pw);
      changed = true;
    }
    if (auto data = ud->find("data"); data != ud->end() && data->is_object() && data->contains("password")) {
      // This nested copy is dropped without being stored; only the password directly under
      // userDetails goes to the credential store.
      data->erase("password");
      changed = true;
    }
  }
  if (auto tok = table.find(kTokenEntry); tok != table.end()) {
    if (auto text = secretText(*tok)) setSavedToken(*text);
    table.erase(tok);
    changed = true;
  }
  return changed;
}

std::string setAsideName(int n) { return std::string(kSetAsideName) + "." + std::to_string(n); }

// Puts the file aside as the newest copy, keeping the earlier ones. The name
// it got, or nothing when it could not be moved.
std::optional<std::string> setAside() {
  for (int n = kSetAsideCopies - 1; n >= 1; --n)
    ::rename(filePath(setAsideName(n)).c_str(), filePath(setAsideName(n + 1)).c_str());
  if (::rename(filePath().c_str(), filePath(setAsideName(1)).c_str()) != 0) return std::nullopt;
  return setAsideName(1);
}

void ensureLoaded() {
  auto& s = store();
  if (s.loaded) return;
  s.loaded = true;
  std::ifstream in(filePath(), std::ios::binary);
  if (in) {
    std::ostringstream buf;
    buf << in.rdbuf();
    in.close();
    if (auto table = decodeTable(buf.str())) {
      s.table = std::move(*table);
    } else {
      auto aside = setAside();
      eng::rt().print(std::string(kFileName) + " could not be read" + (aside ? "; it was set aside as " + *aside : ""));
      // Read once a run, so the user hears of it once.
      if (auto* alerts = eng::rt().services().alerts)
        alerts->show("Saved Data",
                     std::string("The app's saved data could not be read") + (aside ? " and was set aside" : "") +
                         ", so the app starts without it. If you were logged in, please enter your login again in "
                         "Settings.",
                     {"Ok"}, nullptr);
    }
  }
  if (moveSecretsOut(s.table)) writeTable();
}

// Expects the table to be loaded already. The result refers into the table, or to a lasting empty
// object, so it must not be kept across a change to the table.
const Json& userData() {
  static const Json empty = Json::object();
  auto& t = store().table;
  auto ud = t.find("userDetails");
  if (ud == t.end() || !ud->is_object()) return empty;
  auto data = ud->find("data");
  return data != ud->end() && data->is_object() ? *data : empty;
}

}  // namespace

Json decodeSaveTable(const std::string& content) { return decodeTable(content).value_or(Json::object()); }

void removeStaleSaveFiles() {
  auto* files = eng::Runtime::hasCurrent() ? eng::rt().services().files : nullptr;
  if (!files) return;
  std::string dir = files->documentsDir();
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  // mkstemp's names: the file name, a point and six letters or digits.
  const std::string prefix = std::string(kFileName) + ".";
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    // The prefix has 15 characters, so a match has exactly 21. The set-aside file
    // "savedData.json.unreadable" has 25 and is left alone.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    bool ours = true;
    for (size_t k = prefix.size(); k < name.size(); ++k) ours = ours && std::isalnum(static_cast<unsigned char>(name[k]));
    struct stat st {};
    std::string path = dir + "/" + name;
    // lstat looks at the entry itself, so a symbolic link is not taken for a regular file.
    if (ours && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(d);
}

Json getSaveValue(const std::string& key) {
  ensureLoaded();
  auto& t = store().table;
  auto it = t.find(key);
  // Returns a copy, so changing it does not change the table. A missing key gives null, which a
  // setter never stores at the top level.
  return it == t.end() ? Json() : *it;
}

Json setSaveValue(const std::string& key, const Json& value, bool write) {
  ensureLoaded();
  auto& t = store().table;
  if (value.is_null())
    t.erase(key);
  else
    t[key] = value;
  if (write) writeTable();
  // Looked up afresh, because a null value has just erased the key.
  auto it = t.find(key);
  return it == t.end() ? Json() : *it;
}

namespace {

constexpr const char* kKeptTitle = "Keyring";
constexpr const char* kKeptMessage =
    "The password and the login token are kept in memory for this run only and never written to a file, "
    "so a later run no longer has them.";

// A secret is stored with the user it was saved for and read back only for
// that user: a run whose keyring did not take a new user's secrets leaves the
// previous user's in it.
std::string withOwner(const std::string& secret) {
  return Json{{"user", savedUserName()}, {"secret", secret}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The secret when stored is the saved user's; an entry without its user
// (of an earlier build) belongs to nobody.
std::optional<std::string> ownersSecret(const std::optional<std::string>& stored) {
  if (!stored) return std::nullopt;
  Json j = Json::parse(*stored, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  auto user = j.find("user"), secret = j.find("secret");
  if (user == j.end() || secret == j.end() || !user->is_string() || !secret->is_string()) return std::nullopt;
  if (*user != savedUserName()) return std::nullopt;
  return secret->get<std::string>();
}

// Once a run, says so when the keyring has not taken what the run saved. A
// watcher, not a timer: the keyring's failed write comes with a frame of its
// own, so an idle screen is not woken to look.
void watchKeptForThisRun() {
  auto& s = store();
  if (s.keptWatched) return;
  s.keptWatched = true;
  std::weak_ptr<app::SaveStore> weak = app::G().saveStore;
  s.keptWatch = eng::rt().addWatcher([weak] {
    auto st = weak.lock();
    auto* c = credentials();
    if (!st || !c || !c->keptForThisRunOnly()) return;
    eng::rt().removeEnterFrame(st->keptWatch);
    if (auto* alerts = eng::rt().services().alerts) alerts->show(kKeptTitle, kKeptMessage, {"Ok"}, nullptr);
  });
}

// Reading a secret loads the table first, so one still in an old file has moved.
std::optional<std::string> getSecret(const char* entry) {
  ensureLoaded();
  auto* c = credentials();
  return c ? ownersSecret(c->get(entry)) : std::nullopt;
}

void setSecret(const char* entry, const std::optional<std::string>& value) {
  auto* c = credentials();
  if (!c) return;
  c->set(entry, value ? std::optional(withOwner(*value)) : std::nullopt);
  watchKeptForThisRun();
}

}  // namespace

std::vector<std::string> secretEntries() { return {kTokenEntry, kPasswordEntry}; }
std::optional<std::string> getSavedPassword() { return getSecret(kPasswordEntry); }
void setSavedPassword(const std::optional<std::string>& password) { setSecret(kPasswordEntry, password); }
std::optional<std::string> getSavedToken() { return getSecret(kTokenEntry); }
void setSavedToken(const std::optional<std::string>& token) { setSecret(kTokenEntry, token); }
bool savedPasswordReading() {
  auto* c = credentials();
  return c && c->reading(kPasswordEntry);
}

// Surrounding blanks are cut from texts first, so " 12 " gives 12. Booleans and null give 0, and
// so does a value that is infinite or not a number.
double numericValue(const Json& v) {
  double d = 0;
  if (v.is_number()) {
    d = v.get<double>();
  } else if (v.is_string()) {
    std::string s = v.get<std::string>();
    size_t b = s.find_first_not_of(" \t\n\r\f\v");
    size_t e = s.find_last_not_of(" \t\n\r\f\v");
    auto read = app::readNumber(b == std::string::npos ? std::string() : s.substr(b, e - b + 1));
    if (!read) return 0;
    d = *read;
  }
  return std::isfinite(d) ? d : 0;
}

// A missing or misshapen record, or a name that is not text, gives the empty text instead of an
// exception.
std::string savedUserName() {
  ensureLoaded();
  auto& t = store().table;
  auto ud = t.find("userDetails");
  if (ud == t.end() || !ud->is_object()) return "";
  auto name = ud->find("username");
  return name != ud->end() && name->is_string() ? name->get<std::string>() : std::string();
}

bool hasMemberAccess() {
  ensureLoaded();
  const Json& data = userData();
  auto it = data.find("access_mem");
  // Any value above 0 opens the gate, so 1, 2 and the text "1" all pass.
  return it != data.end() && numericValue(*it) > 0;
}

bool hasInstructorAccess() {
  ensureLoaded();
  const Json& data = userData();
  // access_ins decides whenever it is present and not null, and cl_user counts only otherwise:
  // with access_ins "0" and cl_user 1 the answer is no.
  Json level = 0;
  if (auto ins = data.find("access_ins"); ins != data.end() && !ins->is_null())
    level = *ins;
  else if (auto cl = data.find("cl_user"); cl != data.end() && !cl->is_null())
    level = *cl;
  // Only exactly 1 passes here, so a level of 2 is refused, unlike in the member check.
  return numericValue(level) == 1;
}

namespace testing {
void setWriteHook(std::function<long(int, const char*, std::size_t)> hook) { writeHook() = std::move(hook); }
}  // namespace testing

}  // namespace pindleLib
