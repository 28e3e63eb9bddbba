#include "desktop/shared/companion_tool.h"

#include "texts/translation.h"

namespace varnock {

namespace {

// Indexed by CompanionTool.
constexpr std::array<const char*, COMPANION_TOOL_COUNT> COMPANION_TOOL_NAMES {
    "Zumbrel", "Torvane", "Mislow", "Quadrel", "Pexilo",
};

} // namespace

const char* companionToolName(CompanionTool tool) {
    return COMPANION_TOOL_NAMES.at(static_cast<std::size_t>(tool));
}

std::string toolMissingText() {
    return translated("ツールがファイルではなくなりました");
}

} // namespace varnock
