// The directories' reading of outside text: the first byte picks htmlToText
// on the rest, or the rest as a company-list or company-details reply read
// into the rows the screens build from.
#include <cstddef>
#include <cstdint>
#include <string>

#include "directories/companyDirectory.hpp"
#include "shell/webService.hpp"

namespace {

namespace dir = app::directory;
using Json = nlohmann::json;

volatile size_t g_sink = 0;

void checkPlain(const std::string& in, const std::string& out) {
  // Never longer, no carriage return, no empty line, no line feed at either end.
  if (out.size() > in.size() || out.find('\r') != std::string::npos || out.find("\n\n") != std::string::npos ||
      (!out.empty() && (out.front() == '\n' || out.back() == '\n')))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      std::string out = dir::htmlToText(body);
      checkPlain(body, out);
      g_sink = g_sink + out.size();
      break;
    }
    case 1: {
      Json reply = webService::decodeReply(body);
      Json list = reply.is_object() && reply.contains("data") ? reply["data"] : Json();
      for (auto& row : dir::companyRows(list)) {
        g_sink = g_sink + row.title.size() + row.town.size() + row.tel.size();
        for (const char* label : {"A", "#"}) g_sink = g_sink + dir::matchesLabel(row.title, label);
      }
      break;
    }
    default: {
      Json reply = webService::decodeReply(body);
      Json list = reply.is_object() && reply.contains("data") ? reply["data"] : Json();
      Json record = list.is_array() && !list.empty() ? list[0] : Json();
      for (bool services : {false, true})
        for (auto& row : dir::memberDetailRows(record, services)) {
          if (row.kind == dir::DetailRow::Kind::Overview) checkPlain(dir::fieldText(record, "description"), row.text);
          g_sink = g_sink + row.text.size() + row.examinerId.size() + row.expiry.size();
        }
      for (auto& row : dir::tpDetailRows(record)) g_sink = g_sink + row.text.size() + row.ticked;
      g_sink = g_sink + dir::phoneUrl(dir::fieldText(record, "tel")).size();
      break;
    }
  }
  return 0;
}
