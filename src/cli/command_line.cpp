#include "cli/command_line.h"

#include "cli/commands.h"
#include "platform/file_system.h"
#include "platform/text_format.h"
#include "platform/trash_folders.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <regex>

namespace varnock {

namespace {

// Plain decimal only: the library's own conversion would read "010" as eight.
std::optional<int> parseCount(const std::string& text, int most) {
    // The end check refuses trailing characters, so "8x" fails; empty text and numbers too large
    // for int fail through error, and "-3" through the lower bound.
    int count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count < 1 || count > most)
        return std::nullopt;
    return count;
}

// The first word of the command line nobody took; empty when there is none.
std::string leftOverWord(const CLI::App& app) {
    for (const std::string& word : app.remaining()) {
        // The library keeps the end-of-options mark among the words it did not use.
        if (word != "--")
            return word;
    }
    return {};
}

template <class Error> bool isA(const CLI::ParseError& error) {
    return dynamic_cast<const Error*>(&error) != nullptr;
}

// The library's messages are English only: the common ones are said again in the run's language,
// with the names and values the library put in them.
struct LibraryMessage {
    bool (*is)(const CLI::ParseError&);
    const char* pattern;
    const char* format; // one %s for each group of pattern
};

const LibraryMessage LIBRARY_MESSAGES[] = {
    { isA<CLI::ExcludesError>, "(.+) excludes (.+)", cliTranslatable("%s excludes %s") },
    { isA<CLI::RequiresError>, "(.+) requires (.+)", cliTranslatable("%s requires %s") },
    { isA<CLI::RequiredError>, "(.+) is required", cliTranslatable("%s is required") },
    { isA<CLI::ArgumentMismatch>, "(\\S+): (\\d+) required (.+) missing",
      cliTranslatable("%s: %s required %s missing") },
    { isA<CLI::ValidationError>, "(\\S+): (.*) not in \\{(.*)\\}",
      cliTranslatable("%s: %s not in {%s}") },
    { isA<CLI::ConversionError>, "Could not convert: (\\S+) = (.*)",
      cliTranslatable("Could not convert: %s = %s") },
    { isA<CLI::ConversionError>, "The value (.*) is not an allowed value for (\\S+)",
      cliTranslatable("The value %s is not an allowed value for %s") },
    { isA<CLI::ExtrasError>, "The following arguments? (?:was|were) not expected: (.+)",
      cliTranslatable("unexpected argument %s") },
};

std::string libraryMessageInLanguage(const CLI::ParseError& error) {
    const std::string text = error.what();
    for (const LibraryMessage& message : LIBRARY_MESSAGES) {
        std::smatch parts;
        if (!message.is(error) || !std::regex_match(text, parts, std::regex(message.pattern)))
            continue;
        std::string words[3];
        for (std::size_t part = 1; part < parts.size() && part <= 3; ++part)
            words[part - 1] = parts[part].str();
        // Arguments past the format's own are ignored by printf.
        return formatText(cliText(message.format), words[0].c_str(), words[1].c_str(),
                          words[2].c_str());
    }
    return text;
}

std::string reasonOf(const CLI::App& program, const CLI::App& command,
                     const CLI::ParseError& error) {
    for (const CLI::App* app : { &command, &program }) {
        const std::string word = leftOverWord(*app);
        if (word.empty())
            continue;
        if (word.starts_with('-'))
            return cliText("unknown option ") + word;
        return (&command == &program ? cliText("unknown command ")
                                     : cliText("unexpected argument ")) +
               word;
    }
    if (&command == &program && dynamic_cast<const CLI::RequiredError*>(&error))
        return cliText("a command is needed");
    return libraryMessageInLanguage(error);
}

} // namespace

HelpFormatter::HelpFormatter() {
    for (const char* heading : { cliTranslatable("Usage"), cliTranslatable("OPTIONS"),
                                 cliTranslatable("SUBCOMMAND"), cliTranslatable("SUBCOMMANDS"),
                                 cliTranslatable("Positionals"), cliTranslatable("Options"),
                                 cliTranslatable("Subcommands"), cliTranslatable("REQUIRED") })
        label(heading, cliText(heading));
}

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
    std::string opts = CLI::Formatter::make_option_opts(option);
    const auto excludes = opts.find(" " + get_label("Excludes") + ":");
    if (excludes != std::string::npos)
        opts.erase(excludes);
    return opts;
}

const CLI::Validator& existingFolder() {
    static const CLI::Validator validator(
        [](const std::string& path) -> std::string {
            if (!isDirectory(path))
                return cliText("no such folder: ") + path;
            if (const auto trash = trashFolderHolding(path))
                return formatText(cliText("a trash folder or in one (%s), never searched: %s"),
                                  trash->c_str(), path.c_str());
            return {};
        },
        "");
    return validator;
}

CLI::Option* addCount(CLI::App& command, const std::string& name, int& target, int most,
                      const std::string& description) {
    const auto check = [most](const std::string& text) {
        return parseCount(text, most) ? "" : formatText(cliText("not a count from 1 to %d"), most);
    };
    return command
        .add_option_function<std::string>(
            name, [&target, most](const std::string& text) { target = *parseCount(text, most); },
            description)
        ->type_name("N")
        ->check(CLI::Validator(check, ""));
}

void addFormatOptions(CLI::App& command, OutputFormat& format,
                      const ChoiceTable<OutputFormat>& formats,
                      const std::string& jsonDescription) {
    CLI::Option* json = command.add_flag_callback(
        "--json", [&format] { format = OutputFormat::Json; }, jsonDescription);
    CLI::Option* quiet = command.add_flag_callback(
        "-q,--quiet", [&format] { format = OutputFormat::Quiet; },
        cliText("print only what went wrong and the totals; not with --json"));
    quiet->excludes(json);
    if (formats.size() <= 2)
        return;
    CLI::Option* chosen = addChoice(command, "--format", format, formats,
                                    cliText("what to print; csv: a table of the moves"));
    chosen->excludes(json);
    chosen->excludes(quiet);
}

int answerParseError(const CLI::App& program, const CLI::ParseError& error) {
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
        return program.exit(error);
    const auto chosen = program.get_subcommands();
    const CLI::App& command = chosen.empty() ? program : *chosen.front();
    // The library checks values before it looks for --help, which should win.
    for (const CLI::App* app : { &command, &program }) {
        if (app->get_help_ptr() && app->get_help_ptr()->count() > 0)
            return program.exit(CLI::CallForHelp());
    }
    std::string name = program.get_name();
    if (&command != &program)
        name += " " + command.get_name();
    std::fprintf(stderr, cliText("%s: %s\nTry '%s --help'.\n"), name.c_str(),
                 reasonOf(program, command, error).c_str(), name.c_str());
    return EXIT_BAD_ARGUMENTS;
}

} // namespace varnock
