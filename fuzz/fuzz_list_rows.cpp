// The rows that the document lists and the course booking list build from a
// decoded reply: the first byte picks the list, the rest is the reply body.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bookings/courseBooking.hpp"
#include "bookings/documentList.hpp"
#include "shell/webService.hpp"

namespace {
volatile size_t g_sink = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  nlohmann::json reply = webService::decodeReply(body);
  if (data[0] % 2 == 0) {
    if (!reply.is_object() || !reply.contains("data")) return 0;
    for (auto& row : app::documentRows(reply["data"]))
      g_sink = g_sink + row.title.size() + row.icon.size() + app::opensInSystem(row.url);
    return 0;
  }
  nlohmann::json instructors = app::replyInstructors(reply);
  bool error = app::courseListError(reply);
  for (auto& row : app::courseRows(reply)) {
    std::string shown = row.id + app::courseDateText(row.startDate) + row.courseCode +
                        app::instructorName(instructors, row.insId) + row.placeText();
    g_sink = g_sink + shown.size() + row.editable + error + app::courseStateColour(row.completed).g;
  }
  return 0;
}
