#pragma once

#include "search/compare_images.h"
#include "search/fast/picture_loader.h"
#include "search/group_full_test.h"
#include "search/image_catalog.h"

#include <atomic>
#include <cstddef>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace varnock {

// Two files of equal bytes, each as it was when its samples were decoded, show one picture, and
// one that decodes whole: taking the samples read all of its data. With nobody to show the
// pictures, such a pair passes as the full test would pass it, without a decode.
bool passesUndecoded(const FileBytes& a, const FileBytes& b, const FileStamp& sampledA,
                     const FileStamp& sampledB, int threshold, const SearchContext& context);

// One file of a run's pairs, and the file as it was when its samples were taken.
struct GroupedFile {
    const ImageCatalog* catalog { nullptr };
    std::size_t position { 0 };
    FileStamp sampled;
};

// The full tests of a run's pairs that passed the sample test, with nobody to show the pictures:
// the files of each connected group of pairs are read once and compared as they decode side by
// side (GroupFullTest), so that each file is decoded once however many pairs it is in. A group
// whose files would hold more than a share of the decode budget is split, and its files at the
// seams are decoded once for each part. The groups run on the workers in the walk's order, each
// holding its memory in the context's gate; the walk takes their outcomes at the pairs, with the
// same checks as any result worked out ahead.
class RunGroups final {
public:
    struct Outcome {
        FileStamp stampA; // the files as they were read for the test
        FileStamp stampB;
        std::optional<PixelMeans> means;
    };

    // pairs in the walk's order, each pair's first file the one of the walk's turn.
    RunGroups(const SearchContext& context, SizeKey key, int threshold,
              std::vector<GroupedFile> files, const std::vector<GroupPair>& pairs);
    // Waits for the groups begun; the others never run.
    ~RunGroups();
    RunGroups(const RunGroups&) = delete;
    RunGroups& operator=(const RunGroups&) = delete;

    // Hands every group to the workers.
    void start();
    // Runs the pair's group unless a worker has, or waits for it, running later groups meanwhile.
    // None when the test could not read a file whole: the walk then tests the pair itself.
    std::optional<Outcome> take(std::size_t pair);

private:
    struct Group {
        std::vector<std::size_t> files; // into m_files
        std::vector<GroupPair> pairs;   // by index into files
        std::uint64_t estimate { 0 };   // bytes held before the headers are read
        std::atomic<bool> taken { false };
        std::promise<void> finished;
        std::shared_future<void> done { finished.get_future().share() };
        // Once done: the files as they were read, none where one was not, and each pair's outcome.
        std::vector<std::optional<FileStamp>> read;
        std::vector<std::optional<std::optional<PixelMeans>>> outcomes;

        bool take() { return !taken.exchange(true); }
    };

    void run(Group& group) const;
    void compare(Group& group) const;
    std::uint64_t estimate(const GroupedFile& file) const;

    const SearchContext& m_context;
    SizeKey m_key;
    int m_threshold;
    std::vector<GroupedFile> m_files;
    std::vector<std::unique_ptr<Group>> m_groups; // in the walk's order
    std::vector<std::size_t> m_groupOf;           // by pair
    std::vector<std::size_t> m_slotOf;            // by pair: its place in its group's pairs
    std::vector<std::future<void>> m_started;
};

} // namespace varnock
