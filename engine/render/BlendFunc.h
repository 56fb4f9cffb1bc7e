#pragma once
// How a quad's colour combines with what is already drawn, as a pair of GL-style factors. Only the
// pairs the renderer can express are honoured; anything else draws as ALPHA_NON_PREMULTIPLIED.
#include <cstdint>

namespace rv {

struct BlendFunc {
    // GL enum numbers, as particle files and texture packers write them.
    static constexpr uint32_t ZERO = 0, ONE = 1, SRC_ALPHA = 770, ONE_MINUS_SRC_ALPHA = 771;

    uint32_t src = SRC_ALPHA;
    uint32_t dst = ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_PREMULTIPLIED;      // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                 // SRC_ALPHA, ONE
    static const BlendFunc DISABLE;                  // ONE, ZERO
};

inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{SRC_ALPHA, ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{ONE, ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{SRC_ALPHA, ONE};
inline constexpr BlendFunc BlendFunc::DISABLE{ONE, ZERO};

}  // namespace rv
