// The run's waits on the simulated clock, whose pauses can be told to run long as on a busy
// machine: a wait ends by its deadline, never before it, and its pauses' overshoots do not add up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/simulated_system.h"
#include "run/run_pace.h"

namespace {

TEST(RunPace, WaitsEndAtTheirDeadlineHoweverLongThePausesRun) {
    for (std::uint64_t overshoot : {0u, 1u, 4u, 9u}) {
        for (DWORD ms : {2000u, 500u, 200u, 37u, 1u}) {
            sim::reset();
            sim::setPauseOvershoot(overshoot);
            TRunPace pace;
            pace.wait(ms);
            // Only the last pause's overshoot reaches past the deadline: a chain of pauses would
            // end the 2000 ms wait some 134 overshoots late.
            EXPECT_GE(sim::now(), ms) << ms << " ms, pauses " << overshoot << " ms long";
            EXPECT_LE(sim::now(), ms + overshoot)
                << ms << " ms, pauses " << overshoot << " ms long";

            // Esc is looked at from the start to the deadline, never more than a pause apart.
            std::uint64_t lastLook = 0;
            std::uint64_t widestGap = 0;
            for (const sim::Event& event : sim::trace()) {
                if (event.op != sim::Op::asyncKeyState) continue;
                widestGap = std::max(widestGap, event.at - lastLook);
                lastLook = event.at;
            }
            EXPECT_EQ(lastLook, sim::now()) << ms;
            EXPECT_LE(widestGap, TRunPace::lookIntervalMs + overshoot) << ms;
        }
    }
}

}  // namespace
