#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/equalizer_data.h"
#include "tests/manager/manager_fixture.h"

namespace oberin::test {

using Rng = std::mt19937;

int between(Rng& rng, int lo, int hi);

// One kind of edit, as a user makes it on the window's controls.
struct EditKind {
    const char* name;
    std::function<void(ManagerFixture&, Rng&)> make;
};

// Every kind of edit the window offers, each made at random.
const std::vector<EditKind>& editKinds();

// What the unit reports of the live scene, read through a sink of its own so the manager's
// model is left as it is.
std::unique_ptr<EqualizerData> readBack(ManagerFixture& f);

// Every field the unit holds of the live scene that differs between the model and the unit's
// report, on the steps the wire carries.
std::vector<std::string> differences(const SceneProfile& model, const SceneProfile& unit);

}  // namespace oberin::test
