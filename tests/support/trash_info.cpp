/*
 * Reads and builds trash records for tests. trashInfoText() makes a record with its path escaped
 * by escapePath(), addToTrash() puts a record and the item's bytes on disk, and readTrashInfo()
 * takes a record apart again. It leaves the values escaped, so a caller passes Path through
 * percentDecode() to get the real name.
 */
#include "trash_info.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace varnock::testing {

namespace {

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

} // namespace

std::map<std::string, std::string> readTrashInfo(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::map<std::string, std::string> keys;
    if (!std::getline(in, line) || line != "[Trash Info]")
        return keys;
    while (std::getline(in, line)) {
        // Only the first equals sign splits, so a value may hold more of them: "Path=a=b" gives
        // Path and "a=b". A repeated key keeps its last value.
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded.push_back(text[i]);
            continue;
        }
        // Two digits must follow: "%4" has i + 2 = 2 and size 2, so it is refused, while "%41"
        // passes.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "%2F" gives 2 << 4 | 15 = 47, the byte of "/".
        decoded.push_back(static_cast<char>(high << 4 | low));
        i += 2;
    }
    return decoded;
}

std::string escapePath(std::string_view path) {
    std::string escaped;
    for (const char character : path) {
        // isalnum() needs a value in the range of unsigned char; a UTF-8 byte may be negative as a
        // plain char.
        const auto byte = static_cast<unsigned char>(character);
        if (std::isalnum(byte) || std::strchr("-._~/", character)) {
            escaped.push_back(character);
            continue;
        }
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", byte);
        escaped += hex;
    }
    return escaped;
}

std::string trashInfoText(std::string_view path, std::string_view deletionDate) {
    return "[Trash Info]\nPath=" + escapePath(path) +
           "\nDeletionDate=" + std::string(deletionDate) + "\n";
}

std::string addToTrash(const std::string& trash, const std::string& name, std::string_view record,
                       std::string_view bytes) {
    std::filesystem::create_directories(trash + "/files");
    std::filesystem::create_directories(trash + "/info");
    const std::string trashed = trash + "/files/" + name;
    std::ofstream(trashed, std::ios::binary) << bytes;
    std::ofstream(trash + "/info/" + name + ".trashinfo", std::ios::binary) << record;
    return trashed;
}

} // namespace varnock::testing
