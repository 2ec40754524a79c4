// The additive feedback generator of the GNU C library's random(): 31 words of
// state, each new word the sum of the words 3 and 31 back, seeded by a
// Park-Miller sequence and run 310 times before the first number.
#include "core/random.h"

#include <cstdint>

namespace {
const int kDegree = 31;
const int kSeparation = 3;

struct Generator {
    uint32_t state[kDegree];
    int front = kSeparation;  // the newer of the two words summed
    int rear = 0;

    explicit Generator(unsigned seed) { reseed(seed); }

    void reseed(unsigned seed) {
        if (seed == 0) seed = 1;
        int32_t word = static_cast<int32_t>(seed);
        state[0] = seed;
        for (int i = 1; i < kDegree; ++i) {
            // 16807 * word % 2147483647 without overflowing 31 bits.
            int32_t hi = word / 127773;
            int32_t lo = word % 127773;
            word = 16807 * lo - 2836 * hi;
            if (word < 0) word += 2147483647;
            state[i] = static_cast<uint32_t>(word);
        }
        front = kSeparation;
        rear = 0;
        for (int i = 0; i < kDegree * 10; ++i) next();
    }

    int next() {
        state[front] += state[rear];
        int result = static_cast<int>(state[front] >> 1);
        if (++front >= kDegree) front = 0;
        if (++rear >= kDegree) rear = 0;
        return result;
    }
};

Generator gGenerator(1);
}  // namespace

void seedRandomNumbers(unsigned seed) { gGenerator.reseed(seed); }

int nextRandomNumber() { return gGenerator.next(); }
