// Long random editing against the simulated unit over a link with a frame period and answers
// that are sometimes slow: after every kind of edit, many times over, the unit must hold what
// the model holds, field by field. OBERIN_SOAK_EDITS sets the number of edits (a few thousand by
// default, so the suite stays quick; 20000 for a full soak).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "device/clock.h"
#include "model/equalizer_data.h"
#include "model/unit_steps.h"
#include "sim/sim_unit.h"
#include "tests/manager/edit_kinds.h"
#include "tests/manager/manager_fixture.h"
#include "transfer/model_record_sink.h"
#include "transfer/unit_readback.h"

namespace oberin {
namespace {

using test::between;
using test::differences;
using test::EditKind;
using test::editKinds;
using test::readBack;
using test::Rng;

int soakEdits() {
    const char* text = std::getenv("OBERIN_SOAK_EDITS");
    return text != nullptr ? std::max(1, std::atoi(text)) : 3000;
}

TEST(EditingSoak, TheUnitHoldsWhatTheModelHoldsAfterLongRandomEditing) {
    // A frame period on the link, and slow answers now and then (slow, not lost: within every
    // time-out).
    test::ManagerFixture f(
        systemClock(), sim::SimTiming{std::chrono::microseconds(40), std::chrono::milliseconds(3)});
    f.controls.setChecked("btnConnect", true, false);  // as the window shows a connected unit
    Rng rng(20261213);
    const std::vector<EditKind>& kinds = editKinds();
    std::vector<int> made(kinds.size(), 0);
    const int edits = soakEdits();
    int slow = 0;
    for (int e = 0; e < edits; ++e) {
        if (between(rng, 0, 49) == 0) {
            f.unit->injectAnswerFault(sim::AnswerFault::Late);
            ++slow;
        }
        const auto k =
            static_cast<std::size_t>(between(rng, 0, static_cast<int>(kinds.size()) - 1));
        kinds[k].make(f, rng);
        ++made[k];
        // Now and then the editing waits for the unit, as a user pausing would.
        if (between(rng, 0, 199) == 0) {
            f.sent();
        }
    }
    f.sent();
    std::printf("soak: %d edits, %d slow answers, %llu frames\n", edits, slow,
                static_cast<unsigned long long>(f.unit->frameCount()));
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        EXPECT_GT(made[k], 0) << kinds[k].name << " never made";
    }
    const auto unit = readBack(f);
    const std::vector<std::string> diff = differences(f.manager->data().live, unit->live);
    EXPECT_TRUE(diff.empty()) << diff.size() << " fields differ, first: " << diff.front();
}

// Random edits of every kind mixed with undos and redos: the unit keeps what the model holds,
// and undoing everything takes the unit back where it started.
TEST(EditingSoak, UndoAndRedoKeepTheUnitWithTheModel) {
    test::ManagerFixture f(
        systemClock(), sim::SimTiming{std::chrono::microseconds(40), std::chrono::milliseconds(3)});
    f.controls.setChecked("btnConnect", true, false);
    const auto start = readBack(f);
    f.manager->restartHistory();
    Rng rng(20261214);
    const std::vector<EditKind>& kinds = editKinds();
    int undos = 0;
    int redos = 0;
    for (int e = 0; e < 400; ++e) {
        const int what = between(rng, 0, 9);
        if (what < 6) {
            kinds[static_cast<std::size_t>(between(rng, 0, static_cast<int>(kinds.size()) - 1))]
                .make(f, rng);
        } else if (what < 8) {
            undos += f.manager->undo();
        } else {
            redos += f.manager->redo();
        }
    }
    f.sent();
    EXPECT_GT(undos, 50);
    EXPECT_GT(redos, 10);
    const auto unit = readBack(f);
    const std::vector<std::string> diff = differences(f.manager->data().live, unit->live);
    EXPECT_TRUE(diff.empty()) << diff.size() << " fields differ, first: " << diff.front();

    while (f.manager->undo()) {
    }
    f.sent();
    const auto back = readBack(f);
    const std::vector<std::string> fromStart = differences(start->live, back->live);
    EXPECT_TRUE(fromStart.empty())
        << fromStart.size() << " fields differ, first: " << fromStart.front();
}

}  // namespace
}  // namespace oberin
