// One libFuzzer driver per target: QB_FUZZ_ENTRY names the entry compiled in.
#include "targets/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qbfuzz::QB_FUZZ_ENTRY(data, size);
}
