// The stand-in's reply of the ten-thousand-company list over loopback, as the
// app's client asks for it (every packing it takes offered): what the run
// command's stand-in adds to the time until the list shows.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include "shell/settings.hpp"
#include "standin.hpp"

namespace {

void BM_StandinTenThousandCompanies(benchmark::State& state) {
  standin::Server server({.fixturesDir = STANDIN_FIXTURES,
                          .checkConstant = app::Settings{}.checkConstant,
                          .generatedCompanies = 10000});
  int port = server.start(0);
  httplib::Client client("127.0.0.1", port);
  client.set_decompress(false);
  size_t bytes = 0;
  for (auto _ : state) {
    auto r = client.Get("/app/call.php?type=complist&ctype=mmm", {{"Accept-Encoding", "gzip, deflate, br"}});
    if (!r) {
      state.SkipWithError("no reply");
      return;
    }
    bytes = r->body.size();
  }
  state.counters["wire_KiB"] = bytes / 1024.0;
}
BENCHMARK(BM_StandinTenThousandCompanies)->Unit(benchmark::kMillisecond);

}  // namespace
