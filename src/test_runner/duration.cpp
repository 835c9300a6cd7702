/*
 * Formats an elapsed time with two decimals in the largest of s, ms, µs or ns that it reaches,
 * treating negative times as zero.
 */
#include <cstdint>

#include "test_runner/test_runner.h"

namespace orlith::test_runner {

std::string format_duration(std::chrono::nanoseconds elapsed) {
    const std::uint64_t ns = elapsed.count() < 0 ? 0 : static_cast<std::uint64_t>(elapsed.count());
    struct Unit {
        std::uint64_t size;
        const char* suffix;
    };
    static constexpr Unit kUnits[] = {{1'000'000'000, "s"}, {1'000'000, "ms"}, {1'000, "\xC2\xB5s"}, {1, "ns"}};
    const Unit* unit = &kUnits[3];
    // kUnits runs from largest to smallest, so the first unit reached wins; zero reaches none and
    // shows as "0.00ns".
    for (const Unit& u : kUnits) {
        if (ns >= u.size) {
            unit = &u;
            break;
        }
    }
    std::uint64_t whole = ns / unit->size;
    // Hundredths, rounded half up.
    std::uint64_t hundredths = ((ns % unit->size) * 100 + unit->size / 2) / unit->size;
    // Rounding can reach a whole unit: 1,999,999 ns gives 1 ms plus 100 hundredths, shown as
    // "2.00ms".
    if (hundredths == 100) {
        ++whole;
        hundredths = 0;
    }
    return std::to_string(whole) + "." + (hundredths < 10 ? "0" : "") + std::to_string(hundredths) + unit->suffix;
}

}  // namespace orlith::test_runner
