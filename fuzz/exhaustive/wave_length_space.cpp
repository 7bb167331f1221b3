// ReadWaveLength against the reference on the files reference/wave.h builds
// at and around the edges of every header field, each whole and cut short
// at every length.
#include "checks/wave_checks.h"
#include "exhaustive/space.h"
#include "reference/wave.h"
#include "support/finding.h"

int main() {
    std::printf("the WAVE header:\n");
    const Space space("every field at and around its edges, every cut");
    long count = 0;
    for (const std::string& file : reference::WaveEdgeFiles()) {
        for (size_t size = 0; size <= file.size(); ++size) {
            const std::string cut = file.substr(0, size);
            FindingContext("the bytes", std::u16string(cut.begin(), cut.end()));
            CheckWaveLength(cut);
            ++count;
        }
    }
    space.Done(count);
    return 0;
}
