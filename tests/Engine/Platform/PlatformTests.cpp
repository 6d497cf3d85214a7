#include <gtest/gtest.h>

#include "Engine/Platform/FramePacer.h"
#include "Engine/Platform/Window.h"

namespace Kivra {
namespace {

TEST(Screen, FitsWidthBetweenTheHeightsAndLetterboxesBeyond) {
  struct Case {
    int dw, dh;
    int height;
    IntRect viewport;
  };
  const Case cases[] = {
      {1080, 1920, 1920, {0, 0, 1080, 1920}},    // the reference
      {540, 960, 1920, {0, 0, 540, 960}},        // half size, same shape
      {1080, 2340, 2340, {0, 0, 1080, 2340}},    // a taller phone: more screen
      {1080, 3000, 2520, {0, 240, 1080, 2520}},  // taller still: bars top and bottom
      {1920, 1920, 1920, {420, 0, 1080, 1920}},  // too wide: bars at the sides
  };
  for (const auto& c : cases) {
    auto s = ScreenLayout::Fit(c.dw, c.dh);
    EXPECT_EQ(s.width, 1080) << c.dw << "x" << c.dh;
    EXPECT_EQ(s.height, c.height) << c.dw << "x" << c.dh;
    EXPECT_EQ(s.viewport, c.viewport) << c.dw << "x" << c.dh;
  }
  // Window pixels (top-left origin) to screen pixels (bottom-left, y up).
  auto s = ScreenLayout::Fit(540, 1260);  // 1080 x 2520 at half scale
  EXPECT_EQ(s.FromDrawable({0, 1260}), Vec2(0, 0));
  EXPECT_EQ(s.FromDrawable({270, 0}), Vec2(540, 2520));
  auto boxed = ScreenLayout::Fit(1080, 3000);
  EXPECT_FALSE(boxed.Contains(boxed.FromDrawable({10, 10})));  // on the bar
}

TEST(HeadlessWindow, StepsAtOnceAndDeliversInjectedInput) {
  HeadlessSettings settings;
  settings.width = 540;
  settings.height = 960;
  auto w = Window::OpenHeadless(settings);
  EXPECT_EQ(w->screen().width, 1080);
  EXPECT_EQ(w->screen().height, 1920);
  EXPECT_FLOAT_EQ(w->dpi(), 320) << "160 real pixels an inch, half a real pixel to a screen pixel";
  EXPECT_DOUBLE_EQ(w->WaitForNextFrame(), 1.0 / 60.0);
  w->Inject(PlatformEvent::Pointer(PlatformEventType::PointerDown, {100, 200}));
  w->Inject(PlatformEvent::Text("đã xong"));
  std::vector<PlatformEvent> events;
  w->Poll(events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, PlatformEventType::PointerDown);
  EXPECT_EQ(events[0].position, Vec2(100, 200));
  EXPECT_EQ(events[1].text, "đã xong");
  events.clear();
  w->Resize(1080, 2520);
  w->Poll(events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, PlatformEventType::Resized);
  EXPECT_EQ(w->screen().height, 2520);
  EXPECT_EQ(w->device().name(), std::string("null"));
}

TEST(FramePacer, HoldsTheRateAndRestartsAfterAStall) {
  using namespace std::chrono;
  FramePacer::Clock::time_point t{};
  FramePacer p(50);  // 20 ms frames
  p.now = [&] { return t; };
  p.sleep = [&](FramePacer::Clock::duration d) { t += d; };
  p.Wait();
  t += milliseconds(5);  // a quick frame waits out the rest
  EXPECT_NEAR(p.Wait(), 0.020, 1e-6);
  t += milliseconds(70);  // a stall is reported whole, then no rush to catch up
  EXPECT_NEAR(p.Wait(), 0.070, 1e-6);
  t += milliseconds(1);
  EXPECT_NEAR(p.Wait(), 0.020, 1e-6);
}

TEST(SdlWindow, NoDisplayIsOneClearLine) {
  // Without a display SDL would fall back to drawing offscreen unseen.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (display || wayland || driver) GTEST_SKIP() << "a display is set";
  std::string error;
  auto w = Window::Open({}, &error);
  EXPECT_FALSE(w);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace Kivra
