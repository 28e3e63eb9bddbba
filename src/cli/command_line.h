#pragma once

#include "cli/cli_window.h"
#include "platform/text_format.h"
#include "texts/translation.h"

#include <CLI/CLI.hpp>
#include <string>
#include <utility>
#include <vector>

namespace varnock {

// The words an option accepts, in the order the help lists them, and what each stands for.
template <typename Value> using ChoiceTable = std::vector<std::pair<std::string, Value>>;

// The help of every command. Options that exclude each other say so in their descriptions, not
// in a list of names beside them.
class HelpFormatter final : public CLI::Formatter {
public:
    // The headings of the help in the program's language.
    HelpFormatter();
    std::string make_option_opts(const CLI::Option* option) const override;
};

// Accepts a path that names a folder that is no trash folder and lies in none.
const CLI::Validator& existingFolder();

// "--name WORD" setting target to what WORD stands for in table; the help lists the words and
// the word of target's value when added, which is the default.
template <typename Value>
CLI::Option* addChoice(CLI::App& command, const std::string& name, Value& target,
                       const ChoiceTable<Value>& table, const std::string& description) {
    std::vector<std::string> words;
    std::string defaultWord;
    for (const auto& [word, value] : table) {
        words.push_back(word);
        if (value == target)
            defaultWord = word;
    }
    const auto choose = [&target, &table](const std::string& chosen) {
        for (const auto& [word, value] : table) {
            if (word == chosen)
                target = value;
        }
    };
    return command
        .add_option_function<std::string>(
            name, choose,
            formatText(cliText("%s (default: %s)"), description.c_str(), defaultWord.c_str()))
        ->type_name(CLI::detail::join(words, "|"))
        ->check(CLI::IsMember(words).description(""));
}

inline const ChoiceTable<OutputFormat> TEXT_OR_JSON { { "text", OutputFormat::Human },
                                                      { "json", OutputFormat::Json } };

// "--json" (jsonDescription says what its lines are) and "-q,--quiet", and "--format WORD" when
// formats offers more than text and JSON. Any two of them are refused together.
void addFormatOptions(CLI::App& command, OutputFormat& format,
                      const ChoiceTable<OutputFormat>& formats, const std::string& jsonDescription);

// "--name N" setting target to a count from 1 to most, written in decimal digits.
CLI::Option* addCount(CLI::App& command, const std::string& name, int& target, int most,
                      const std::string& description);

// Prints the help or version asked for, or the reason the command line is wrong and where to
// look; returns the exit status.
int answerParseError(const CLI::App& program, const CLI::ParseError& error);

} // namespace varnock
