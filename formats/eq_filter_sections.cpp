#include "formats/eq_filter_sections.h"

#include "response/cookbook_sections.h"
#include "response/frequency_grid.h"

namespace oberin {

std::vector<Biquad> sectionsOf(const EqFilter& f) {
    struct KindDesign {
        EqFilterKind kind;
        CookbookKind design;
        double defaultQ;
    };
    static constexpr KindDesign kDesigns[] = {
        {EqFilterKind::Peaking, CookbookKind::Peaking, kDefaultPassQ},
        {EqFilterKind::LowShelf, CookbookKind::LowShelf, kDefaultPassQ},
        {EqFilterKind::HighShelf, CookbookKind::HighShelf, kDefaultPassQ},
        {EqFilterKind::LowShelfQ, CookbookKind::LowShelf, kDefaultPassQ},
        {EqFilterKind::HighShelfQ, CookbookKind::HighShelf, kDefaultPassQ},
        {EqFilterKind::Highpass, CookbookKind::HighPass, kDefaultPassQ},
        {EqFilterKind::HighpassQ, CookbookKind::HighPass, kDefaultPassQ},
        {EqFilterKind::Lowpass, CookbookKind::LowPass, kDefaultPassQ},
        {EqFilterKind::LowpassQ, CookbookKind::LowPass, kDefaultPassQ},
        {EqFilterKind::Notch, CookbookKind::Notch, kDefaultNotchQ},
        {EqFilterKind::Bandpass, CookbookKind::BandPass, kDefaultPassQ},
    };
    if (!f.enabled) {
        return {};
    }
    for (const KindDesign& d : kDesigns) {
        if (d.kind == f.kind) {
            return {cookbookSection(d.design, kResponseSampleRate, f.frequencyHz,
                                    f.gainDb.value_or(0.0), f.q.value_or(d.defaultQ))};
        }
    }
    return {};
}

}  // namespace oberin
