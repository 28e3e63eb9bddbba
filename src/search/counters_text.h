#pragma once

#include "search/job_events.h"
#include "search/search_progress.h"
#include "search/search_request.h"

#include <optional>
#include <string>

namespace varnock {

// "１．ロード=12": the pass prefix and the files catalogued so far.
std::string loadedText(const SearchProgress& progress);

// "１．ロード=12 カウント=9 ヒットテスト=2": the head every counters line of a pass starts with.
std::string countersText(const SearchProgress& progress);

// "１．ロード=12 カウント=11 ヒットテスト=2 削除=2 失敗=0": a pass's last status and result line;
// in a dry run "削除予定=2", since nothing went.
std::string finalCountersText(const SearchProgress& progress, MovesWording wording);

// The status line naming a file as it goes to the trash, with the size of the current key:
// "１．ロード=12 カウント=9 ヒットテスト=2 (w=640 h=480) 削除=1 /photos/a.jpg".
std::string deletionText(const SearchProgress& progress, const std::string& path,
                         MovesWording wording);

// Where a search job is, for a front end to show while it runs: "１．ロード=1200 同サイズ=12/40
// (w=4000 h=3000)" during the walk of a run of equal keys, the pass and the files catalogued so
// far before it. Empty outside a search pass.
std::string progressText(const SearchProgress& progress);

// The share of the pass's comparison walk left behind, from 0 to 1; none outside the walk.
std::optional<double> walkedShare(const SearchProgress& progress);

// "リンク=2 マウントポイント=1 をたどらず": what the job's walks passed over, empty when nothing.
std::string notFollowedText(const SearchProgress& progress);

// What a job passed over, for the end of the job: notFollowedText and "読めない.jpg=2
// .jpg以外の名前のJPEG=3 は対象外" for the files its catalogues could not take; empty when nothing.
std::string passedOverText(const SearchProgress& progress);

// The five counters of the pass under way.
PassCounters passCounters(const SearchProgress& progress);

} // namespace varnock
