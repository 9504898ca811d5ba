#include "tests/support/json_arena.h"

#include <cjson/cJSON.h>
#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace oberin::test {
namespace {

// Headers stay poisoned: read and written past the sanitizer, so that the program's own
// accesses to them are still caught.
#if defined(__clang__) || defined(__GNUC__)
#define OBERIN_NO_ASAN __attribute__((no_sanitize("address")))
#else
#define OBERIN_NO_ASAN
#endif
// The arena is the fuzzer's tool, not what it explores: its thousands of calls an input are
// left out of the coverage and comparison tracing.
#if defined(__clang__)
#define OBERIN_NOT_TRACED __attribute__((no_sanitize("coverage")))
#else
#define OBERIN_NOT_TRACED
#endif

constexpr std::size_t kArenaBytes = std::size_t{64} << 20;
constexpr std::size_t kAlign = 16;
constexpr std::size_t kHeader = 16;  // the allocation's size and state, poisoned while held
constexpr std::size_t kGap = 16;     // poisoned after each allocation
constexpr std::uint32_t kHeld = 0x4A534F4E;
constexpr std::uint32_t kFreed = 0x46524545;

struct Header {
    std::size_t size;
    std::uint32_t state;
};
static_assert(sizeof(Header) <= kHeader);

struct Arena {
    std::unique_ptr<std::byte[]> block;
    std::size_t used = 0;
    std::size_t live = 0;

    OBERIN_NOT_TRACED bool holds(const void* p) const {
        const auto* b = static_cast<const std::byte*>(p);
        return block && b >= block.get() && b < block.get() + kArenaBytes;
    }
};

OBERIN_NOT_TRACED Arena& arena() {
    static Arena a;
    return a;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "cJSON memory: %s\n", what);
    std::abort();
}

OBERIN_NOT_TRACED std::size_t roundUp(std::size_t n) {
    return (n + kAlign - 1) / kAlign * kAlign;
}

// Field by field: a copy of the whole record would go through memcpy, which the sanitizer
// checks wherever it is called from.
OBERIN_NO_ASAN OBERIN_NOT_TRACED Header readHeader(const std::byte* at) {
    const Header* h = std::launder(reinterpret_cast<const Header*>(at));
    return {h->size, h->state};
}

OBERIN_NO_ASAN OBERIN_NOT_TRACED void writeHeader(std::byte* at, Header value) {
    Header* h = ::new (static_cast<void*>(at)) Header;
    h->size = value.size;
    h->state = value.state;
}

OBERIN_NOT_TRACED void* allocate(std::size_t size) {
    Arena& a = arena();
    const std::size_t need = kHeader + roundUp(size) + kGap;
    ++a.live;
    if (a.used + need > kArenaBytes) {
        return std::malloc(size);  // an input larger than any file the readers take
    }
    std::byte* at = a.block.get() + a.used;
    a.used += need;
    writeHeader(at, {size, kHeld});
    ASAN_UNPOISON_MEMORY_REGION(at + kHeader, size);
    return at + kHeader;
}

OBERIN_NOT_TRACED void release(void* p) {
    if (p == nullptr) {
        return;
    }
    Arena& a = arena();
    if (!a.holds(p)) {
        --a.live;
        std::free(p);  // the sanitizer's own checks hold for the rare allocation made there
        return;
    }
    std::byte* at = static_cast<std::byte*>(p) - kHeader;
    const Header h = readHeader(at);
    if (h.state != kHeld) {
        fail(h.state == kFreed ? "freed twice" : "freed a pointer it never gave");
    }
    --a.live;
    writeHeader(at, {h.size, kFreed});
    ASAN_POISON_MEMORY_REGION(p, h.size);
}

}  // namespace

JsonArenaInput::JsonArenaInput() {
    Arena& a = arena();
    if (a.block) {
        return;
    }
    a.block = std::make_unique_for_overwrite<std::byte[]>(kArenaBytes);
    ASAN_POISON_MEMORY_REGION(a.block.get(), kArenaBytes);
    cJSON_Hooks hooks{allocate, release};
    cJSON_InitHooks(&hooks);
}

JsonArenaInput::~JsonArenaInput() {
    Arena& a = arena();
    if (a.live != 0) {
        fail("not freed when the input ended");
    }
    // Nothing to poison again: every allocation was freed, and headers and gaps stay poisoned.
    a.used = 0;
}

}  // namespace oberin::test
