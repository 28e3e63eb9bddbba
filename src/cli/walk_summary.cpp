#include "cli/walk_summary.h"

#include "cli/standard_output.h"
#include "cli/terminal_text.h"
#include "platform/text_format.h"
#include "texts/translation.h"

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

std::string passedOverLine(const PassedOverFiles& files) {
    std::string line;
    const auto add = [&line](const std::string& part) {
        line += (line.empty() ? cliText("passed over: ") : cliText(", ")) + part;
    };
    for (const std::string_view extension : OTHER_EXTENSIONS) {
        std::size_t count = 0;
        for (const std::string& path : files.notNamedJpg)
            count += sameExtension(path, extension) ? 1 : 0;
        if (count > 0)
            add(formatText(count == 1 ? cliText("%zu file named %s")
                                      : cliText("%zu files named %s"),
                           count, std::string(extension).c_str()));
    }
    if (!files.unreadable.empty())
        add(formatText(files.unreadable.size() == 1 ? cliText("%zu unreadable .jpg file")
                                                    : cliText("%zu unreadable .jpg files"),
                       files.unreadable.size()));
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
            writeOutputLine(
                formatText(cliText("passed over, not named .jpg: %s"), terminalText(path).c_str()));
        for (const std::string& path : files.unreadable)
            writeOutputLine(
                formatText(cliText("passed over, unreadable: %s"), terminalText(path).c_str()));
    }
    if (files.any())
        writeOutputLine(passedOverLine(files));
    if (notFollowed.any())
        writeOutputLine(formatText(cliText("not followed: %d links, %d mount points"),
                                   notFollowed.links, notFollowed.mountPoints));
}

} // namespace varnock
