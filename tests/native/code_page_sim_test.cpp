// The simulated system's code page: set by the test, answered and traced like any system call.
#include <gtest/gtest.h>

#include "simulated/simulated_system.h"
#include "system/system.h"

namespace {

TEST(SimulatedCodePage, IsJapaneseUntilSetAndTraced) {
    sim::reset();
    EXPECT_EQ(sys::ansiCodePage(), 932u);
    sim::setAnsiCodePage(1252);
    EXPECT_EQ(sys::ansiCodePage(), 1252u);
    EXPECT_EQ(sys::toUtf16(1252, "\xe9"), u"\u00e9");
    EXPECT_EQ(sim::describedTrace(),
              (std::vector<std::string>{"ansiCodePage -> 932", "ansiCodePage -> 1252",
                                        "toUtf16 1252 \\xe9"}));
    sim::reset();
    EXPECT_EQ(sys::ansiCodePage(), 932u);
}

}  // namespace
