#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace oberin::sim {

// What can go wrong with one answer of the simulated unit.
enum class AnswerFault : std::uint8_t {
    Lost,           // the answer never comes
    Late,           // the answer comes after lateAnswerDelay (past the reader's time-out)
    WrongChecksum,  // the answer's CHK byte is off by one
    Split,          // the answer's frame is split over two input reports
    NotReady,       // an acknowledgement carries status 0x60 (not ready) instead of 0x0A
    InitFirst,      // the unit's INIT notice comes, in a report of its own, just before the answer
    Cut,            // only the first half of the answer's frame arrives; the rest is lost
    OtherItem,      // a well-formed answer comes, but for another item than the one asked
    Unplugged,      // the unit is pulled out as the request reaches it
};

// How each fault looks from the reader's side.
struct AnswerFaultKind {
    AnswerFault fault;
    std::string_view name;
    // The unit stays on the bus, so the reader may ask again and get its answer.
    bool staysPlugged;
};

inline constexpr std::array kAnswerFaultKinds{
    AnswerFaultKind{AnswerFault::Lost, "Lost", true},
    AnswerFaultKind{AnswerFault::Late, "Late", true},
    AnswerFaultKind{AnswerFault::WrongChecksum, "WrongChecksum", true},
    AnswerFaultKind{AnswerFault::Split, "Split", true},
    AnswerFaultKind{AnswerFault::NotReady, "NotReady", true},
    AnswerFaultKind{AnswerFault::InitFirst, "InitFirst", true},
    AnswerFaultKind{AnswerFault::Cut, "Cut", true},
    AnswerFaultKind{AnswerFault::OtherItem, "OtherItem", true},
    AnswerFaultKind{AnswerFault::Unplugged, "Unplugged", false},
};

constexpr const AnswerFaultKind& answerFaultKind(AnswerFault fault) {
    for (const AnswerFaultKind& k : kAnswerFaultKinds) {
        if (k.fault == fault) {
            return k;
        }
    }
    return kAnswerFaultKinds.front();
}

// Every kind has its row, in the enum's order.
static_assert([] {
    for (std::size_t i = 0; i < kAnswerFaultKinds.size(); ++i) {
        if (static_cast<std::size_t>(kAnswerFaultKinds[i].fault) != i) {
            return false;
        }
    }
    return true;
}());

}  // namespace oberin::sim
