#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace oberin {

// Bounded access to a report's payload for the decoders: a fixed field beyond the end of the
// payload reads as 0 (as in a zero-filled record), and an entry is only handed out when all of
// its bytes arrived.
class PayloadView {
public:
    explicit PayloadView(std::span<const std::uint8_t> payload) : payload_(payload) {}

    std::uint8_t operator[](std::size_t i) const { return i < payload_.size() ? payload_[i] : 0; }
    std::size_t size() const { return payload_.size(); }

    template <std::size_t N>
    std::optional<std::span<const std::uint8_t, N>> entry(std::size_t offset) const {
        if (offset > payload_.size() || payload_.size() - offset < N) {
            return std::nullopt;
        }
        return payload_.subspan(offset).template first<N>();
    }

private:
    std::span<const std::uint8_t> payload_;
};

// A frame body split into its item, its operation and its payload.
struct ReportBody {
    int subcmd;
    int optype;
    PayloadView payload;
};

// nullopt for a body too short to name an item and an operation.
inline std::optional<ReportBody> splitBody(std::span<const std::uint8_t> body) {
    if (body.size() < 2) {
        return std::nullopt;
    }
    return ReportBody{body[0], body[1], PayloadView(body.subspan(2))};
}

}  // namespace oberin
