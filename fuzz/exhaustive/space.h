// What the exhaustive checks share: every text of a bounded length over a
// small alphabet of symbols, and a line that says what space was checked
// and how long it took.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

// Hands each every sequence of 0 to maxLength symbols, shorter ones first,
// as the text the symbols spell; returns how many there were.
template <typename Each> long EveryText(const std::vector<std::u16string>& symbols, int maxLength, Each&& each) {
    long count = 0;
    for (int length = 0; length <= maxLength; ++length) {
        std::vector<size_t> digits(static_cast<size_t>(length), 0);
        for (;;) {
            std::u16string text;
            for (const size_t digit : digits) text += symbols[digit];
            each(text);
            ++count;
            size_t place = digits.size();
            while (place > 0 && ++digits[place - 1] == symbols.size()) digits[--place] = 0;
            if (place == 0) break;
        }
    }
    return count;
}

// Times one space from its creation, in CPU seconds (the machine's other
// work does not count), and prints its line when told the count.
class Space {
public:
    explicit Space(const char* what) : what_(what), start_(std::clock()) {}

    void Done(long inputs) const {
        const double took = static_cast<double>(std::clock() - start_) / CLOCKS_PER_SEC;
        std::printf("  %-66s %10ld inputs %6.1f s of CPU\n", what_, inputs, took);
        std::fflush(stdout);
    }

private:
    const char* what_;
    std::clock_t start_;
};
