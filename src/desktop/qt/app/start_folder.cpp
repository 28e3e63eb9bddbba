#include "desktop/qt/app/start_folder.h"

#include "desktop/qt/widgets/local_path.h"
#include "platform/file_system.h"

#include <QUrl>
#include <optional>
#include <string_view>

namespace varnock {

namespace {

constexpr std::string_view FILE_URL_PREFIX = "file:";

bool namesSomething(const std::string& path) {
    return isDirectory(path) || isExistingNonDirectory(path);
}

// The path of a file:// address; none for any other text.
std::optional<std::string> pathOfFileUrl(const std::string& argument) {
    if (!argument.starts_with(FILE_URL_PREFIX))
        return std::nullopt;
    const QUrl url(QString::fromStdString(argument), QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    return localPathOf(url);
}

// The folder text an argument stands for whole; none when it names nothing.
std::optional<std::string> wholeArgument(const std::string& argument) {
    if (auto path = pathOfFileUrl(argument))
        return path;
    if (namesSomething(argument))
        return argument;
    return std::nullopt;
}

} // namespace

std::vector<std::string> startFoldersFromArguments(int argumentCount,
                                                   const char* const* arguments) {
    // "--" only ends the options: the folder texts start after it.
    const int first = argumentCount > 1 && std::string_view(arguments[1]) == "--" ? 2 : 1;
    std::vector<std::string> folders;
    for (int index = first; index < argumentCount; ++index) {
        const std::string argument = arguments[index];
        std::optional<std::string> folder = wholeArgument(argument);
        if (!folder && index == first)
            folder = argumentCount == first + 1 ? argument.substr(0, argument.find(',')) : argument;
        if (folder && !folder->empty() && fitsPathLimit(*folder))
            folders.push_back(std::move(*folder));
    }
    return folders;
}

} // namespace varnock
