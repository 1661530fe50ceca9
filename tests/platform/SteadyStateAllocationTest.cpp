// Drawing the same kind of frame again must not touch the heap: the renderer
// reuses its vertex buffer and its texture table. Counted by replacing the
// global operator new for this program alone.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/headless/Offscreen.h"
#include "tests/platform/DrawHelpers.h"

namespace {
std::atomic<long> allocations{0};

void* counted(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
  return counted(size);
}
void* operator new[](std::size_t size) {
  return counted(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

TEST(SdlRendererSteadyState, RepeatedFramesAllocateNothing) {
  platform::Offscreen target(480, 320);
  auto a = testdraw::solidTexture(testdraw::kRed, 32, 32);
  auto b = testdraw::solidTexture(testdraw::kBlue, 32, 32);
  eng::DrawList list;
  auto fill = [&](int quads) {
    list.clear();
    for (int i = 0; i < quads; ++i) {
      testdraw::addRect(list, i % 3 ? a.get() : b.get(),
                        {static_cast<float>(i * 7 % 900), static_cast<float>(i * 13 % 600), 40, 40},
                        i % 5 ? eng::BlendMode::Alpha : eng::BlendMode::Additive);
    }
  };
  // Warm up with the biggest frame, so every buffer has grown once.
  fill(200);
  target.render(list);
  target.render(list);

  const long before = allocations.load();
  for (int frame = 0; frame < 400; ++frame) {  // past an eviction sweep or more
    fill(100 + frame % 100);
    target.render(list);
  }
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_EQ(target.renderer().stats().uploads, 2);
}

}  // namespace
