// The run's waits on the simulated clock, whose pauses can be told to run long as on a busy
// machine: a wait ends by its deadline, never before it, and its pauses' overshoots do not add up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "run/run_pace.h"
#include "simulated/simulated_system.h"

namespace {

TEST(RunPace, WaitsEndAtTheirDeadlineHoweverLongThePausesRun) {
    for (std::uint64_t overshoot : {0u, 1u, 4u, 9u}) {
        for (DWORD ms : {2000u, 500u, 200u, 37u, 1u}) {
            sim::reset();
            sim::setPauseOvershoot(overshoot);
            TTargetGuard guard({});
            TRunPace pace(guard);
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
                if (event.op != sim::Op::asyncKeyState || event.value != VK_ESCAPE) continue;
                widestGap = std::max(widestGap, event.at - lastLook);
                lastLook = event.at;
            }
            EXPECT_EQ(lastLook, sim::now()) << ms;
            EXPECT_LE(widestGap, TRunPace::lookIntervalMs + overshoot) << ms;
        }
    }
}

// The keys that would turn the run's keys into others are looked at only once the run's own keys
// have had modifierSettleMs to be taken by the system, and always at the deadline, right before
// the sends that follow.
TEST(RunPace, ModifierKeysAreLookedAtOnceTheRunsOwnKeysHaveSettled) {
    for (DWORD ms : {2000u, 500u, 200u, 37u}) {
        sim::reset();
        TTargetGuard guard({});
        TRunPace pace(guard);
        pace.wait(ms);
        std::vector<std::uint64_t> looks;
        for (const sim::Event& event : sim::trace()) {
            if (event.op == sim::Op::asyncKeyState && event.value == VK_SHIFT)
                looks.push_back(event.at);
        }
        ASSERT_FALSE(looks.empty()) << ms;
        EXPECT_EQ(looks.back(), ms) << ms;
        for (std::size_t i = 0; i < looks.size(); ++i) {
            EXPECT_TRUE(looks[i] >= TRunPace::modifierSettleMs || looks[i] == ms) << ms;
            if (i > 0) {
                EXPECT_LE(looks[i] - looks[i - 1], TRunPace::lookIntervalMs) << ms;
            }
        }
        if (ms > TRunPace::modifierSettleMs) {
            EXPECT_LE(looks.front(), TRunPace::modifierSettleMs + TRunPace::lookIntervalMs) << ms;
        }
    }
}

}  // namespace
