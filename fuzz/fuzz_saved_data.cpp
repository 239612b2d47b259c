// The saved-data file as the first read of a run finds it: whatever it
// holds, loading gives a table, and afterwards the file holds no password
// and no token.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz_rig.hpp"
#include "shell/pindleLib_store.hpp"

namespace {

using Json = nlohmann::json;

fuzzing::Rig& rig() {
  static fuzzing::Rig r;
  return r;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Rig& r = rig();
  const std::string file = r.h->documentsDir() + "/savedData.json";
  std::string content(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
  // A new run: the table is read again, the credential store starts empty.
  r.a->globals().saveStore.reset();
  r.h->credentials().entries.clear();

  Json user = pindleLib::getSaveValue("userDetails");
  volatile bool gates = pindleLib::hasMemberAccess() || pindleLib::hasInstructorAccess();
  (void)gates;
  (void)pindleLib::savedUserName();
  (void)pindleLib::getSavedPassword();

  Json onDisk = pindleLib::decodeSaveTable(readFile(file));
  if (onDisk.contains("cyperToken")) __builtin_trap();
  if (auto ud = onDisk.find("userDetails"); ud != onDisk.end() && ud->is_object()) {
    if (ud->contains("password")) __builtin_trap();
    if (auto d = ud->find("data"); d != ud->end() && d->is_object() && d->contains("password")) __builtin_trap();
  }
  if (user.is_object() && user.contains("password")) __builtin_trap();

  // A write after such a load gives a file that reads back as the table.
  pindleLib::setSaveValue("MBSearchData", Json{{"company", "x"}}, true);
  if (pindleLib::decodeSaveTable(readFile(file))["MBSearchData"]["company"] != "x") __builtin_trap();
  r.h->console().clear();
  return 0;
}
