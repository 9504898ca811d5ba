#pragma once

#include <span>
#include <vector>

#include "response/biquad.h"
#include "response/crossover_design.h"
#include "response/peaking_design.h"

namespace oberin {

// A squared magnitude at or below this is taken as -400 dB, section by section.
inline constexpr double kPowerFloor = 1e-8;
inline constexpr double kFloorDb = -400.0;
inline constexpr double kFlooredPower = 1e-40;  // -400 dB

// What depends only on the frequency array: cos w and sin w at each point, with
// w = pi * f / fref and fref the next-to-last point (fs/2 on the standard grid). Built once per
// grid and shared by every section evaluated on it.
class AngleTable {
public:
    explicit AngleTable(std::span<const double> freq);
    size_t size() const { return size_; }
    double cosW(size_t p) const { return cosW_[p]; }
    double sinW(size_t p) const { return sinW_[p]; }
    const double* cosData() const { return cosW_.data(); }
    const double* sinData() const { return sinW_.data(); }

private:
    size_t size_;
    // Padded with w = 0 to whole blocks of points, which are evaluated together.
    std::vector<double> cosW_;
    std::vector<double> sinW_;
};

// Writes, at each point, the sum of the sections' responses in dB, each section floored at
// -400 dB on its own. No sections: 0 dB.
void SectionsResponseDb(std::span<const Biquad> sections, const AngleTable& angles,
                        std::span<double> outDb);

// The product of the sections at each frequency: magnitude in dB to `outDb`, the phase in
// radians replacing the frequency in `freqInPhaseOut` (0 where the power is floored).
void CascadeResponse(std::span<const Biquad> sections, std::span<double> freqInPhaseOut,
                     std::span<double> outDb);

// A crossover filter's response in dB: selector 1 is the low-pass, any other value the
// high-pass. Designed at 48000 Hz whatever `sampleRate` says.
inline constexpr int kLowPassSelector = 1;
inline constexpr int kHighPassSelector = 2;
void CrossoverResponse(int selector, double sampleRate, double fc, int slope, int type,
                       std::span<const double> freq, std::span<double> outDb);
void HighPassResponse(double fc, int slope, int type, std::span<const double> freq,
                      std::span<double> outDb);
void LowPassResponse(double fc, int slope, int type, std::span<const double> freq,
                     std::span<double> outDb);

// One peaking band's response in dB.
void PeakingResponse(double fs, double f0, double gainDb, double q, std::span<const double> freq,
                     std::span<double> outDb);

// The active sections of a crossover filter; returns how many were written.
size_t CrossoverBiquads(PassBand band, double fc, int slope, int type,
                        std::span<Biquad, kCrossoverSections> out);

}  // namespace oberin
