// The input batch on the simulated system: the records it hands to SendInput.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "input/Uicontroller.h"
#include "simulated/simulated_system.h"
#include "texts_cp932.h"
#include "texts_utf16.h"

namespace {

// The records of every SendInput call so far, one vector per call.
std::vector<std::vector<INPUT>> sends() {
    std::vector<std::vector<INPUT>> result;
    for (const sim::Event& event : sim::trace()) {
        if (event.op == sim::Op::sendInput) {
            EXPECT_EQ(event.recordSize, static_cast<int>(sizeof(INPUT)));
            result.push_back(event.inputs);
        }
    }
    return result;
}

std::string describe(const INPUT& input) {
    if (input.type == INPUT_KEYBOARD) {
        return "key vk=" + std::to_string(input.ki.wVk) +
               " scan=" + std::to_string(input.ki.wScan) +
               " flags=" + std::to_string(input.ki.dwFlags) +
               " time=" + std::to_string(input.ki.time) +
               " extra=" + std::to_string(input.ki.dwExtraInfo);
    }
    if (input.type == INPUT_MOUSE) {
        return "mouse dx=" + std::to_string(input.mi.dx) + " dy=" + std::to_string(input.mi.dy) +
               " data=" + std::to_string(input.mi.mouseData) +
               " flags=" + std::to_string(input.mi.dwFlags) +
               " time=" + std::to_string(input.mi.time) +
               " extra=" + std::to_string(input.mi.dwExtraInfo);
    }
    return "type=" + std::to_string(input.type);
}

std::vector<std::string> describe(const std::vector<INPUT>& inputs) {
    std::vector<std::string> lines;
    for (const INPUT& input : inputs) lines.push_back(describe(input));
    return lines;
}

class UicontrollerTest : public ::testing::Test {
protected:
    void SetUp() override { sim::reset(); }
    // 40 kB of records: on the free store, as the run keeps its batches.
    std::unique_ptr<TUIController> batch = std::make_unique<TUIController>();
};

TEST_F(UicontrollerTest, EachAppendWritesItsRecords) {
    struct Case {
        const char* name;
        std::function<void(TUIController&)> append;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"Ctrl press",
         [](TUIController& b) { b.addKey(0x11, 1); },
         {"key vk=17 scan=29 flags=0 time=0 extra=0"}},
        {"any non-zero down is a press",
         [](TUIController& b) { b.addKey(0x56, 7); },
         {"key vk=86 scan=47 flags=0 time=0 extra=0"}},
        {"release",
         [](TUIController& b) { b.addKey(0x09, 0); },
         {"key vk=9 scan=15 flags=2 time=0 extra=0"}},
        {"Down arrow has no extended-key flag",
         [](TUIController& b) {
             b.addKey(0x28, 1);
             b.addKey(0x28, 0);
         },
         {"key vk=40 scan=80 flags=0 time=0 extra=0", "key vk=40 scan=80 flags=2 time=0 extra=0"}},
        {"a key without a scan code is still appended",
         [](TUIController& b) { b.addKey(0xE8, 1); },
         {"key vk=232 scan=0 flags=0 time=0 extra=0"}},
        {"click: press and release without the move flag",
         [](TUIController& b) { b.addLeftClick(); },
         {"mouse dx=0 dy=0 data=0 flags=2 time=0 extra=0",
          "mouse dx=0 dy=0 data=0 flags=4 time=0 extra=0"}},
        {"move then click go out together",
         [](TUIController& b) {
             b.addMoveTo(960, 540);
             b.addLeftClick();
         },
         {"mouse dx=32767 dy=32767 data=0 flags=32769 time=0 extra=0",
          "mouse dx=0 dy=0 data=0 flags=2 time=0 extra=0",
          "mouse dx=0 dy=0 data=0 flags=4 time=0 extra=0"}},
    };
    for (const Case& c : cases) {
        sim::reset();
        auto fresh = std::make_unique<TUIController>();
        c.append(*fresh);
        fresh->send();
        const auto sent = sends();
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(describe(sent[0]), c.records) << c.name;
    }
}

// A 1920 x 1080 primary screen with a 1280 x 1024 monitor on its left, a 1920 x 1080 one above it
// and a 1600 x 900 one on its right: the virtual desktop spans -1280..3519 by -1080..1079.
struct Desktop {
    int left, top, width, height;
};
constexpr Desktop primary{0, 0, 1920, 1080};
constexpr Desktop fourMonitors{-1280, -1080, 4800, 2160};

// Where the system puts the pointer for a move record: over the virtual desktop with the
// virtual-desk flag, over the primary screen without it; origin + coordinate * size / 65536,
// truncated.
POINT mappedBack(const INPUT& move) {
    const Desktop area = (move.mi.dwFlags & MOUSEEVENTF_VIRTUALDESK) != 0 ? fourMonitors : primary;
    return {static_cast<LONG>(area.left + std::int64_t{move.mi.dx} * area.width / 65536),
            static_cast<LONG>(area.top + std::int64_t{move.mi.dy} * area.height / 65536)};
}

TEST_F(UicontrollerTest, MovesSpanThePrimaryScreenOrTheWholeDesktop) {
    sim::setVirtualDesktop(fourMonitors.left, fourMonitors.top, fourMonitors.width,
                           fourMonitors.height);
    struct Case {
        std::int32_t x, y;
        LONG dx, dy;
        DWORD flags;
        POINT lands;
    };
    // On the primary screen the records are unsigned, factor 65535, truncated: the point or one
    // pixel left of and above it. Elsewhere they land on the recorded pixel itself.
    const Case cases[] = {
        {0, 0, 0, 0, 0x8001, {0, 0}},
        {960, 540, 32767, 32767, 0x8001, {959, 539}},
        {1919, 1079, 65500, 65474, 0x8001, {1918, 1078}},
        {0, 1079, 0, 65474, 0x8001, {0, 1078}},
        {-1280, 0, 0, 32768, 0xC001, {-1280, 0}},      // left monitor, top-left pixel
        {-1, 1023, 17463, 63807, 0xC001, {-1, 1023}},  // its bottom-right pixel
        {-640, 512, 8739, 48303, 0xC001, {-640, 512}},
        {0, -1080, 17477, 0, 0xC001, {0, -1080}},      // monitor above, top-left pixel
        {1919, -1, 43678, 32738, 0xC001, {1919, -1}},  // its bottom-right pixel
        {960, -540, 30584, 16384, 0xC001, {960, -540}},
        {100, -1, 18842, 32738, 0xC001, {100, -1}},      // x on the primary screen, y above
        {1920, 0, 43691, 32768, 0xC001, {1920, 0}},      // right monitor, top-left pixel
        {3519, 899, 65523, 60045, 0xC001, {3519, 899}},  // its bottom-right pixel
        {2719, 450, 54600, 46422, 0xC001, {2719, 450}},
    };
    for (const Case& c : cases) batch->addMoveTo(c.x, c.y);
    batch->send();
    const std::vector<INPUT> sent = sends().at(0);
    ASSERT_EQ(sent.size(), std::size(cases));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(describe(sent[i]),
                  "mouse dx=" + std::to_string(c.dx) + " dy=" + std::to_string(c.dy) +
                      " data=0 flags=" + std::to_string(c.flags) + " time=0 extra=0");
        const POINT lands = mappedBack(sent[i]);
        EXPECT_EQ(lands.x, c.lands.x);
        EXPECT_EQ(lands.y, c.lands.y);
    }
}

TEST_F(UicontrollerTest, TheDesktopIsAskedForOnlyOffThePrimaryScreen) {
    sim::setVirtualDesktop(fourMonitors.left, fourMonitors.top, fourMonitors.width,
                           fourMonitors.height);
    batch->addMoveTo(1919, 1079);
    batch->addMoveTo(-1, 1079);
    batch->addMoveTo(1920, 0);
    std::vector<std::string> queries;
    for (const std::string& line : sim::describedTrace()) queries.push_back(line);
    EXPECT_EQ(queries, (std::vector<std::string>{
                           "systemMetrics 0 -> 1920",
                           "systemMetrics 1 -> 1080",
                           "systemMetrics 0 -> 1920",
                           "systemMetrics 1 -> 1080",
                           "systemMetrics 76 -> -1280",
                           "systemMetrics 77 -> -1080",
                           "systemMetrics 78 -> 4800",
                           "systemMetrics 79 -> 2160",
                           "systemMetrics 0 -> 1920",
                           "systemMetrics 1 -> 1080",
                           "systemMetrics 76 -> -1280",
                           "systemMetrics 77 -> -1080",
                           "systemMetrics 78 -> 4800",
                           "systemMetrics 79 -> 2160",
                       }));
}

TEST_F(UicontrollerTest, PositionsOffTheDesktopAreRefusedWithoutWriting) {
    struct Case {
        Desktop desktop;
        std::int32_t x, y;
    };
    // Where no monitor is any more: the system would move the pointer to the desktop's edge.
    const Case cases[] = {
        {primary, -1, 0},        {primary, 0, -1},         {primary, 1920, 1080},
        {primary, 1920, 0},      {fourMonitors, -1281, 0}, {fourMonitors, 0, -1081},
        {fourMonitors, 3520, 0}, {fourMonitors, 0, 1080},  {fourMonitors, INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        sim::reset();
        sim::setVirtualDesktop(c.desktop.left, c.desktop.top, c.desktop.width, c.desktop.height);
        auto fresh = std::make_unique<TUIController>();
        try {
            fresh->addMoveTo(c.x, c.y);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), texts_utf16::positionOffDesktop);
        }
        fresh->send();
        EXPECT_TRUE(sends().at(0).empty());
    }
}

TEST_F(UicontrollerTest, SystemValuesAreFixedWhenAppended) {
    batch->addKey(0x28, 1);
    batch->addMoveTo(960, 540);
    sim::setScanCode(0x28, 0x99);
    sim::setScreenSize(800, 600);
    const std::uint64_t operationsBefore = sim::operationCount();
    batch->send();
    // The send itself asks the system for nothing: one call, nothing recomputed.
    EXPECT_EQ(sim::operationCount(), operationsBefore + 1);
    const std::vector<INPUT> sent = sends().at(0);
    EXPECT_EQ(sent[0].ki.wScan, 0x50);
    EXPECT_EQ(sent[1].mi.dx, 32767);
    EXPECT_EQ(sent[1].mi.dy, 32767);
}

TEST_F(UicontrollerTest, EmptyBatchStillMakesOneCall) {
    batch->send();
    const auto sent = sends();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].empty());
}

TEST_F(UicontrollerTest, SendsRepeatAndLaterAppendsFollow) {
    batch->addKey(0x09, 1);
    batch->addKey(0x09, 0);
    batch->send();
    batch->send();
    batch->addKey(0x28, 1);
    batch->send();
    const auto sent = sends();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(describe(sent[0]), describe(sent[1]));
    ASSERT_EQ(sent[2].size(), 3u);
    EXPECT_EQ(describe(sent[2][0]), describe(sent[0][0]));
    EXPECT_EQ(describe(sent[2][1]), describe(sent[0][1]));
    EXPECT_EQ(sent[2][2].ki.wVk, 0x28);
}

TEST_F(UicontrollerTest, FullBatchSendsAllInOneCallAndRefusesMore) {
    for (int i = 0; i < TUIController::capacity; ++i) batch->addKey(0x41, i % 2);
    const std::size_t eventsWhenFull = sim::trace().size();
    for (const auto& append : std::vector<std::function<void()>>{
             [&] { batch->addKey(0x41, 1); },
             [&] { batch->addMoveTo(1, 1); },
             [&] { batch->addLeftClick(); },
         }) {
        try {
            append();
            ADD_FAILURE() << "an append to a full batch did not throw";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), texts_utf16::inputBatchFull);
        }
    }
    // Refused before asking the system for anything but the error's text in UTF-16.
    for (std::size_t i = eventsWhenFull; i < sim::trace().size(); ++i) {
        EXPECT_EQ(sim::trace()[i].op, sim::Op::toUtf16) << sim::trace()[i].describe();
    }
    batch->send();
    const auto sent = sends();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 1000u);
    EXPECT_EQ(sent[0][0].ki.dwFlags, KEYEVENTF_KEYUP);
    EXPECT_EQ(sent[0][999].ki.dwFlags, 0u);
}

TEST_F(UicontrollerTest, ClickNeedsRoomForBothRecords) {
    for (int i = 0; i < TUIController::capacity - 1; ++i) batch->addKey(0x41, 1);
    EXPECT_THROW(batch->addLeftClick(), Exception);
    batch->addKey(0x41, 0);  // the last free record is still free
    batch->send();
    const auto sent = sends();
    ASSERT_EQ(sent.at(0).size(), 1000u);
    EXPECT_EQ(sent[0][999].type, INPUT_KEYBOARD);
    EXPECT_EQ(sent[0][999].ki.dwFlags, KEYEVENTF_KEYUP);
}

TEST_F(UicontrollerTest, ZeroScreenOrDesktopSizeThrowsWithoutWriting) {
    struct Case {
        int width, height;
        Desktop desktop;
        POINT position;
    };
    const Case cases[] = {
        {0, 1080, primary, {100, 100}},
        {1920, 0, primary, {100, 100}},
        {0, 0, primary, {100, 100}},
        {1920, 1080, {-1280, 0, 0, 1080}, {-100, 100}},
        {1920, 1080, {-1280, 0, 3200, 0}, {-100, 100}},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 ", desktop " + std::to_string(c.desktop.width) + "x" +
                                 std::to_string(c.desktop.height);
        sim::reset();
        sim::setScreenSize(c.width, c.height);
        sim::setVirtualDesktop(c.desktop.left, c.desktop.top, c.desktop.width, c.desktop.height);
        auto fresh = std::make_unique<TUIController>();
        try {
            fresh->addMoveTo(c.position.x, c.position.y);
            ADD_FAILURE() << name << " did not throw";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), texts_utf16::screenSizeUnknown) << name;
        }
        fresh->send();
        EXPECT_TRUE(sends().at(0).empty()) << name;
    }
}

}  // namespace
