#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

#include "datamodel/drawers/I2DGraphics.h"
#include "graphics/bitmaps/CDIBBitmap.h"
#include "graphics/surface/IDrawSurface.h"
#include "tests/support/AllocCounter.h"

namespace OrvelBench {

// Draws the drawer on a surface of its size as often as the benchmark asks, and counts one draw's allocations.
inline void RunDrawerDraws(benchmark::State& state, Orvel::Graphics::I2DGraphics& drawer) {
  const Orvel::Core::C2DSize size = drawer.GetSize();
  Orvel::Graphics::CDIBBitmap bitmap(size, 32);
  std::unique_ptr<Orvel::Graphics::IAdaptedDrawSurface> surface(bitmap.CreateSurface());
  drawer.Draw(*surface, nullptr);
  std::size_t allocations = 0;
  {
    OrvelTest::AllocScope scope;
    drawer.Draw(*surface, nullptr);
    allocations = scope.Allocations();
  }
  for (auto _ : state) {
    drawer.Draw(*surface, nullptr);
    benchmark::ClobberMemory();
  }
  state.counters["allocs"] = static_cast<double>(allocations);
}

}  // namespace OrvelBench
