#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "device/protocol.h"
#include "sim/sim_answer_faults.h"

namespace oberin::test {

// The faults every long operation is tried with at each of its steps.
inline constexpr std::array kSweptFaults{
    sim::AnswerFault::Unplugged,     sim::AnswerFault::Lost, sim::AnswerFault::NotReady,
    sim::AnswerFault::WrongChecksum, sim::AnswerFault::Cut,  sim::AnswerFault::OtherItem,
};

// Operations up to this many exchanges get a fault at every step; longer ones at
// kSampledSteps steps spread evenly from the first to the last.
inline constexpr int kEveryStepUpTo = 60;
inline constexpr int kSampledSteps = 50;

// `count` steps (1 = the operation's first exchange) spread evenly from the first to the last.
inline std::vector<int> spreadSteps(int length, int count) {
    std::vector<int> steps;
    for (int i = 0; i < count; ++i) {
        steps.push_back(count == 1 ? 1 : 1 + i * (length - 1) / (count - 1));
    }
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    return steps;
}

// The steps a fault is put on: every one, or kSampledSteps of a long operation.
inline std::vector<int> faultSteps(int length) {
    return spreadSteps(length, length <= kEveryStepUpTo ? length : kSampledSteps);
}

// Runs `body(step, fault)` for every swept fault at each of `steps` of an operation of
// `length` exchanges, each under a trace naming both.
template <typename Body>
void sweepFaults(int length, const std::vector<int>& steps, Body body) {
    for (const sim::AnswerFault fault : kSweptFaults) {
        for (const int step : steps) {
            SCOPED_TRACE(std::string(sim::answerFaultKind(fault).name) + " at step " +
                         std::to_string(step) + " of " + std::to_string(length));
            body(step, fault);
        }
    }
}

// The same at every step the operation's length calls for (faultSteps).
template <typename Body>
void sweepFaults(int length, Body body) {
    sweepFaults(length, faultSteps(length), body);
}

// The longest a fault may hold an operation up: the one time-out of the exchange it spoils,
// with a little room for the link's own frame waits.
inline constexpr auto kOneTimeOut =
    std::chrono::milliseconds(kReadTimeoutMs) + std::chrono::milliseconds(100);

}  // namespace oberin::test
