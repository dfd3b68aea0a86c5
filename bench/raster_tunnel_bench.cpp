// The ray-grid tunnels per frame, in pixels per second, next to memset of the same 320 x 192 pixels.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/tables.h"
#include "fx2d/drawstate.h"
#include "raster/tunnel.h"

namespace {

Page page;
uint16_t texture[TEXTURE_TEXELS];
uint8_t indices[TEXTURE_TEXELS];
uint16_t shades[64 * 256];
constexpr int64_t PIXELS = PAGE_WIDTH * TUNNEL_ROWS;

Mat4 turned() {
  // Static, so the table outlives this call.
  static int32_t cosines[COSINE_ENTRIES];
  buildCosineTable(cosines);
  Mat4 m;
  matFromEuler(m, 37, 100, 5);
  return m;
}

void BM_Memset(benchmark::State& state) {
  for (auto _ : state) {
    // Fills rows 25 to 216, starting at the row the tunnels are given, at two bytes a pixel:
    // 61,440 pixels are 122,880 bytes.
    std::memset(page.pixels + 25 * PAGE_WIDTH, 0x5A, PIXELS * 2);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * PIXELS);
}

void BM_Tunnel(benchmark::State& state) {
  setTargetPage(&page);
  const Mat4 m = turned();
  int32_t offset = 0;
  for (auto _ : state) {
    // The matrix stays fixed, so frames differ in the offset alone, which starts at 1.
    drawTunnel(m, texture, ++offset, 25);
    benchmark::ClobberMemory();
  }
  // Items are pixels, so the reported rate compares directly with BM_Memset.
  state.SetItemsProcessed(state.iterations() * PIXELS);
}

void BM_TunnelShaded(benchmark::State& state) {
  setTargetPage(&page);
  const Mat4 m = turned();
  int32_t offset = 0;
  for (auto _ : state) {
    // Passes byte texels with a table of 64 x 256 16-bit entries, where BM_Tunnel passes 16-bit
    // texels alone.
    drawTunnelShaded(m, indices, shades, ++offset, 25);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * PIXELS);
}

}  // namespace

BENCHMARK(BM_Memset);
BENCHMARK(BM_Tunnel);
BENCHMARK(BM_TunnelShaded);
