#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "device/payload_view.h"
#include "device/protocol.h"
#include "sim/sim_handlers.h"

namespace oberin::sim {

// The answers of the handlers.
SimFrame simReport(const SimFrame& request, std::vector<std::uint8_t> payload);
SimFrame simAck(const SimFrame& request, std::uint8_t status);
// A write that was carried out, or one the unit refuses (bad scene, channel or code).
void ackReady(const SimFrame& request, SimReplies& out);
void ackNotReady(const SimFrame& request, SimReplies& out);

// The scene a write with this scene argument changes: 0 live, 1-10 stored, else nullptr.
SimScene* sceneForWrite(SimState& state, int scene);
// The scene a read with this scene argument answers from: the live scene, or a stored scene
// once ReadScene(n, 255) made it readable; nullptr otherwise.
const SimScene* sceneForRead(const SimState& state, int scene);

// The last entry a report can carry for a request of first..last over `count` entries when
// each takes entryBytes after a header of headerBytes: clipped to the entries that exist and
// to one frame. Below first when there is nothing to report.
int reportLast(int first, int last, int count, std::size_t headerBytes, std::size_t entryBytes);

// Calls fn(index, entry) for each index from first to last whose N-byte entry (from `offset`)
// arrived whole and that is below count.
template <std::size_t N, typename Fn>
void forEachWritten(const PayloadView& p, std::size_t offset, int first, int last, int count,
                    Fn fn) {
    for (int i = first; i <= last; ++i) {
        const auto e = p.entry<N>(offset + static_cast<std::size_t>(i - first) * N);
        if (!e) {
            return;
        }
        if (i < count) {
            fn(i, *e);
        }
    }
}

// Applies a write with the range header (scene, source, first, last, then N bytes per entry)
// through apply(scene, index, entry) and acknowledges it; a scene that does not exist is
// refused.
template <std::size_t N, typename Fn>
void applyRangeWrite(SimState& state, const SimFrame& f, SimReplies& out, int count, Fn apply) {
    const PayloadView p(f.payload);
    SimScene* scene = sceneForWrite(state, p[0]);
    if (scene == nullptr || p.size() < 4) {
        ackNotReady(f, out);
        return;
    }
    forEachWritten<N>(p, 4, p[2], p[3], count,
                      [&](int i, std::span<const std::uint8_t, N> e) { apply(*scene, i, e); });
    ackReady(f, out);
}

// Answers a read with the range header: the header echoed with the last entry the unit holds,
// then the entries that entry(scene, index, payload) appends (N bytes each); a scene that is
// not readable is refused.
template <std::size_t N, typename Fn>
void answerRangeRead(const SimState& state, const SimFrame& f, SimReplies& out, int count,
                     Fn entry) {
    const PayloadView p(f.payload);
    const SimScene* scene = sceneForRead(state, p[0]);
    if (scene == nullptr) {
        ackNotReady(f, out);
        return;
    }
    const int first = p[2];
    const int last = reportLast(first, p[3], count, 4, N);
    std::vector<std::uint8_t> payload{p[0], p[1], p[2], static_cast<std::uint8_t>(last)};
    for (int i = first; i <= last; ++i) {
        entry(*scene, i, payload);
    }
    out.push_back(simReport(f, std::move(payload)));
}

// Answers a band-range read (scene, source, channel, first band, last band) from the bands
// bandsOf(scene, channel) gives; a scene that is not readable or a channel past `channels` is
// refused.
template <typename BandsOf>
void answerBandRead(const SimState& s, const SimFrame& f, SimReplies& out, int channels,
                    int bandCount, BandsOf bandsOf) {
    const PayloadView p(f.payload);
    const SimScene* scene = sceneForRead(s, p[0]);
    if (scene == nullptr || p[2] >= channels) {
        ackNotReady(f, out);
        return;
    }
    const auto& bands = bandsOf(*scene, p[2]);
    const int first = p[3];
    const int last = reportLast(first, p[4], bandCount, 5, 6);
    std::vector<std::uint8_t> payload{p[0], p[1], p[2], p[3], static_cast<std::uint8_t>(last)};
    for (int b = first; b <= last; ++b) {
        const SimEqBand& band = bands[static_cast<std::size_t>(b)];
        payload.insert(payload.end(), band.begin(), band.end());
    }
    out.push_back(simReport(f, std::move(payload)));
}

// The handler families, one table each.
std::span<const SimHandlerEntry> simConnectionHandlers();
std::span<const SimHandlerEntry> simOutputHandlers();
std::span<const SimHandlerEntry> simInputHandlers();
std::span<const SimHandlerEntry> simSceneHandlers();
std::span<const SimHandlerEntry> simCalibrationHandlers();
std::span<const SimHandlerEntry> simSystemHandlers();
std::span<const SimHandlerEntry> simKtvHandlers();
std::span<const SimHandlerEntry> simUpgradeHandlers();

}  // namespace oberin::sim
