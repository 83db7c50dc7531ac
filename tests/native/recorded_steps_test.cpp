// The steps the simulated system records from the input it is sent: a click lands on the pixel
// its absolute coordinates name, on any screen size and any monitor; only the run's own kind of
// records count as a click, a key or a paste; nothing is recorded while tracing is off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/Uicontroller.h"
#include "main_window_clipboard.h"
#include "run/entry_run.h"
#include "simulated/simulated_system.h"
#include "system/system.h"
#include "trace_steps.h"

namespace {

// The point of every click recorded so far; a step that is no click fails the test.
std::vector<POINT> clickedPoints() {
    std::vector<POINT> points;
    for (const sim::Step& step : sim::steps()) {
        if (step.kind != sim::StepKind::send && step.kind != sim::StepKind::click) continue;
        EXPECT_EQ(step.kind, sim::StepKind::click);
        points.push_back(step.point);
    }
    return points;
}

// Clicks the batches aim at the points, each recorded at the pixel it was aimed at.
void expectClicksLandOn(const std::vector<POINT>& points, const std::string& name) {
    sim::clearTrace();
    TUIController batch;
    for (const POINT& point : points) {
        fillClick(batch, point.x, point.y);
        batch.send();
    }
    const std::vector<POINT> clicked = clickedPoints();
    ASSERT_EQ(clicked.size(), points.size()) << name;
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_TRUE(trace_steps::samePoint(clicked[i], points[i]))
            << name << ": aimed at " << points[i].x << "," << points[i].y << ", clicked at "
            << clicked[i].x << "," << clicked[i].y;
    }
}

TEST(RecordedSteps, AClickLandsOnThePixelItWasAimedAtOnEveryScreen) {
    struct Screen {
        int width;
        int height;
    };
    for (const Screen screen : {Screen{1920, 1080}, Screen{1366, 768}, Screen{3840, 2160}}) {
        sim::reset();
        sim::setScreenSize(screen.width, screen.height);
        // Every column and every row, the edges among them.
        std::vector<POINT> points;
        for (int x = 0; x < screen.width; ++x)
            points.push_back({x, x * screen.height / screen.width});
        for (int y = 0; y < screen.height; ++y) points.push_back({screen.width - 1 - y, y});
        expectClicksLandOn(points,
                           std::to_string(screen.width) + " x " + std::to_string(screen.height));
    }
}

TEST(RecordedSteps, AClickOnAnotherMonitorLandsOnThePixelItWasAimedAt) {
    sim::reset();
    // A 1920 x 1080 monitor left of the primary screen and 200 pixels higher, a 2560 x 1440 one
    // right of it.
    sim::setVirtualDesktop(-1920, -200, 1920 + 1920 + 2560, 1440);
    std::vector<POINT> points;
    for (int x = -1920; x < 0; ++x) points.push_back({x, -200 + (x + 1920) * 1080 / 1920});
    for (int x = 1920; x < 1920 + 2560; ++x) points.push_back({x, 1239 - (x - 1920) * 1440 / 2560});
    expectClicksLandOn(points, "three monitors");
}

INPUT key(WORD virtualKey, WORD scanCode, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scanCode;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    return input;
}

INPUT mouse(LONG dx, LONG dy, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    return input;
}

// Input that is not what the run's batches send is recorded as a send, records and all, so that
// a test comparing steps sees it.
TEST(RecordedSteps, OnlyTheRunsOwnRecordsAreAClickAKeyOrAPaste) {
    constexpr DWORD moveTo = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    const INPUT press = mouse(0, 0, MOUSEEVENTF_LEFTDOWN);
    const INPUT release = mouse(0, 0, MOUSEEVENTF_LEFTUP);
    INPUT stamped = release;
    stamped.mi.time = 5;
    INPUT tagged = key(0x09, 0x0f, false);
    tagged.ki.dwExtraInfo = 1;
    struct Case {
        const char* name;
        std::vector<INPUT> inputs;
        sim::StepKind kind;
    };
    const Case cases[] = {
        {"Tab", {key(0x09, 0x0f, true), key(0x09, 0x0f, false)}, sim::StepKind::key},
        {"Ctrl+V",
         {key(0x11, 0x1d, true), key('V', 0x2f, true), key(0x11, 0x1d, false),
          key('V', 0x2f, false)},
         sim::StepKind::paste},
        {"a click", {mouse(3413, 12136, moveTo), press, release}, sim::StepKind::click},
        {"Tab with another key's scan code",
         {key(0x09, 0x10, true), key(0x09, 0x10, false)},
         sim::StepKind::send},
        {"Tab pressed, never released", {key(0x09, 0x0f, true)}, sim::StepKind::send},
        {"Tab released with extra information",
         {key(0x09, 0x0f, true), tagged},
         sim::StepKind::send},
        {"V without Ctrl", {key('V', 0x2f, true), key('V', 0x2f, false)}, sim::StepKind::key},
        {"a click released with a timestamp",
         {mouse(3413, 12136, moveTo), press, stamped},
         sim::StepKind::send},
        {"a relative move, then a click",
         {mouse(30, 40, MOUSEEVENTF_MOVE), press, release},
         sim::StepKind::send},
        {"a move without a click", {mouse(3413, 12136, moveTo)}, sim::StepKind::send},
    };
    for (const Case& c : cases) {
        sim::reset();
        std::vector<INPUT> inputs = c.inputs;
        sys::sendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        ASSERT_EQ(sim::steps().size(), 1u) << c.name;
        const sim::Step& step = sim::steps().front();
        EXPECT_EQ(step.kind, c.kind) << c.name;
        EXPECT_EQ(step.inputs.size(), c.kind == sim::StepKind::send ? inputs.size() : 0u) << c.name;
    }
}

// The benchmarks switch tracing off: a run then costs no steps.
TEST(RecordedSteps, NoneAreRecordedWhileTracingIsOff) {
    sim::reset();
    sim::addFile("C:\\Zorvel\\conf.txt", "T\r\n");
    sim::addFile("C:\\Zorvel\\journal.txt", "3\t1\tA\tB\tC\r\n");
    sim::setTracing(false);
    runEntry(trace_steps::owner, trace_steps::positions, trace_steps::target,
             trace_steps::freshMemory(), main_window::freshClipboard(trace_steps::owner));
    sim::setTracing(true);
    EXPECT_TRUE(sim::steps().empty());
    EXPECT_EQ(sim::formPastes().size(), 5u);  // the run went through all the same
}

}  // namespace
