#pragma once

namespace varnock {

// How a search walks its pairs. Both give the same results to the byte; Plain is the reference
// the fast walk is checked against.
enum class WalkMethod {
    // Samples built ahead on every core, only the pairs that can pass the sample test tested,
    // sampled rows decoded alone, byte copies decoded once.
    Fast,
    // Every pair in turn, every sample and picture decoded whole on the job thread when needed.
    Plain,
};

// Whether the window shows the pictures of a similar pair. A front end that shows none lets the
// fast walk pass two files of equal bytes without decoding them whole: their samples, taken from
// those bytes, already prove that the whole picture decodes.
enum class PairPictures { Shown, NotShown };

struct SearchTuning {
    WalkMethod method { WalkMethod::Fast };
    // Threads that do the fast walk's work, the job thread included; 0 gives one per core.
    int threads { 0 };
    PairPictures pictures { PairPictures::Shown };
};

} // namespace varnock
