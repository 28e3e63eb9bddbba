#include "cli/walk_summary.h"

#include "cli/standard_output.h"
#include "cli/terminal_text.h"
#include "platform/text_format.h"

#include <array>
#include <cctype>
#include <string_view>

namespace varnock {

namespace {

constexpr std::array<std::string_view, 3> OTHER_EXTENSIONS { ".jpeg", ".jpe", ".jfif" };

std::string_view extensionOf(std::string_view path) {
    const auto dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : path.substr(dot);
}

bool sameExtension(std::string_view path, std::string_view extension) {
    const std::string_view found = extensionOf(path);
    if (found.size() != extension.size())
        return false;
    for (std::size_t at = 0; at < found.size(); ++at) {
        if (std::tolower(static_cast<unsigned char>(found[at])) != extension[at])
            return false;
    }
    return true;
}

std::string countOf(std::size_t count, const char* one, const char* many) {
    return formatText("%zu %s", count, count == 1 ? one : many);
}

std::string passedOverLine(const PassedOverFiles& files) {
    std::string line;
    const auto add = [&line](const std::string& part) {
        line += (line.empty() ? "passed over: " : ", ") + part;
    };
    for (const std::string_view extension : OTHER_EXTENSIONS) {
        std::size_t count = 0;
        for (const std::string& path : files.notNamedJpg)
            count += sameExtension(path, extension) ? 1 : 0;
        if (count > 0)
            add(countOf(count, "file", "files") + " named " + std::string(extension));
    }
    if (!files.unreadable.empty())
        add(countOf(files.unreadable.size(), "unreadable .jpg file", "unreadable .jpg files"));
    return line;
}

} // namespace

void printWalkSummary(OutputFormat format, const SearchProgress& progress, bool namesFiles) {
    const NotFollowed notFollowed = progress.notFollowed();
    const PassedOverFiles files = progress.passedOverFiles();
    // A CSV table holds the moves and nothing else.
    if (format == OutputFormat::Csv)
        return;
    if (format == OutputFormat::Json) {
        if (notFollowed.any() || files.any())
            writeOutputLine(
                formatText("{\"event\":\"not-followed\",\"links\":%d,\"mountPoints\":%d,"
                           "\"notNamedJpg\":%zu,\"unreadableJpg\":%zu}",
                           notFollowed.links, notFollowed.mountPoints, files.notNamedJpg.size(),
                           files.unreadable.size()));
        return;
    }
    if (namesFiles) {
        for (const std::string& path : files.notNamedJpg)
            writeOutputLine("passed over, not named .jpg: " + terminalText(path));
        for (const std::string& path : files.unreadable)
            writeOutputLine("passed over, unreadable: " + terminalText(path));
    }
    if (files.any())
        writeOutputLine(passedOverLine(files));
    if (notFollowed.any())
        writeOutputLine(formatText("not followed: %d links, %d mount points", notFollowed.links,
                                   notFollowed.mountPoints));
}

} // namespace varnock
