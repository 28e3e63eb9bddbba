#include "cli/progress_estimate.h"

#include "platform/text_format.h"

#include <algorithm>
#include <cmath>

namespace varnock {

namespace {

// Less is too little of a walk to tell its pace by.
constexpr std::chrono::seconds SETTLING_TIME { 3 };

} // namespace

std::string estimateText(double share, std::optional<std::chrono::seconds> left) {
    const int percent = static_cast<int>(std::floor(std::clamp(share, 0.0, 1.0) * 100));
    std::string text = formatText(" %d%%", percent);
    if (!left)
        return text;
    const long long seconds = left->count();
    if (seconds >= 3600)
        return text + formatText(" %lld:%02lld:%02lld left", seconds / 3600, seconds / 60 % 60,
                                 seconds % 60);
    return text + formatText(" %lld:%02lld left", seconds / 60, seconds % 60);
}

ProgressEstimate::ProgressEstimate(const SearchPolicies& policies, Clock::time_point start)
    : m_start(start) {
    if (policies.insideA != InsidePolicy::None)
        m_passes.push_back(1);
    if (policies.insideB != InsidePolicy::None)
        m_passes.push_back(2);
    if (policies.between != BetweenPolicy::None)
        m_passes.push_back(3);
}

std::string ProgressEstimate::text(const SearchProgress& progress, Clock::time_point now) {
    const int pass = progress.passNumber;
    const auto passesBefore = std::count_if(m_passes.begin(), m_passes.end(),
                                            [pass](int walking) { return walking < pass; });
    const bool walks = std::find(m_passes.begin(), m_passes.end(), pass) != m_passes.end();
    const int length = progress.walkLength;
    const bool walking = walks && length > 0;
    if (walking && m_walkingPass != pass) {
        m_walkingPass = pass;
        m_walkStart = now;
    }
    const double withinPass =
        walking ? std::min(1.0, static_cast<double>(progress.comparedCount) / length) : 0.0;
    const double share = m_passes.empty() ? 0.0
                                          : (static_cast<double>(passesBefore) + withinPass) /
                                                static_cast<double>(m_passes.size());
    std::optional<std::chrono::seconds> left;
    if (walking && share > 0 && now - m_walkStart >= SETTLING_TIME) {
        const double elapsed = std::chrono::duration<double>(now - m_start).count();
        left = std::chrono::seconds(std::llround(elapsed * (1 - share) / share));
    }
    return estimateText(share, left);
}

} // namespace varnock
