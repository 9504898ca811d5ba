#pragma once

#include <array>

#include "response/biquad.h"

namespace oberin {

enum class PassBand { HighPass, LowPass };

inline constexpr int kCrossoverSections = 4;
inline constexpr int kMaxCrossoverOrder = 8;
// Design limits of the normalised corner frequency (0.0025 Hz to 22000 Hz at 48000 Hz).
inline constexpr double kMinDesignOmega = 3.272492347489368e-7;
inline constexpr double kMaxDesignOmega = 2.8797932657906435;

inline constexpr double kSectionSecondOrder = 1.0;
inline constexpr double kSectionFirstOrder = 0.0;
inline constexpr double kSectionInactive = -1.0;

struct SectionDescriptor {
    double q = 0.0;                  // pole term: z^-2 coefficient (second order) or z^-1 (first)
    double r = 1.0;                  // cosine of the section's corner
    double kind = kSectionInactive;  // 1 second order, 0 first order, -1 inactive
};

// Filter families by type code.
inline constexpr int kTypeButterworth = 1;
inline constexpr int kTypeLinkwitzRiley = 2;
inline constexpr int kTypeBessel = 3;

// The sections of a crossover filter of order `slope` (clamped to 1-8; Linkwitz-Riley odd
// orders rounded up first) at corner `fc` Hz: the second-order sections first, then the
// first-order one of an odd order, then inactive ones. Type 0 is a fixed order-2 section with
// 1/Q = 1; codes outside 0-3 design a Butterworth.
std::array<SectionDescriptor, kCrossoverSections> DesignCrossoverSections(PassBand band, double fc,
                                                                          int slope, int type);

// The coefficients of an active section.
Biquad SectionCoefficients(PassBand band, const SectionDescriptor& section);

}  // namespace oberin
