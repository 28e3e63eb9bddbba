#pragma once

#include <string>
#include <vector>

namespace varnock {

// Call first in a command-line program's main. On Windows, what goes to standard output or
// standard error is UTF-8 bytes, unchanged, to a pipe or a file, and reaches a console as UTF-16,
// so that every character shows whatever code page the console has. Nothing to do on Linux.
void setUpConsole();

// Whether standard error is a terminal (on Windows a console), where a line can be drawn again in
// place. As it was when setUpConsole ran.
bool standardErrorIsTerminal();

// The program's arguments in the engine's encoding: as they are on Linux; on Windows from the
// wide command line as UTF-8 (WTF-8 for a lone surrogate), since argv holds them in the ANSI code
// page, which loses every character outside it.
std::vector<std::string> readProgramArguments(int argc, char** argv);

// readProgramArguments as an argv for a parser, its strings owned by this.
class ProgramArguments {
public:
    ProgramArguments(int argc, char** argv) : m_texts(readProgramArguments(argc, argv)) {
        for (std::string& text : m_texts)
            m_values.push_back(text.data());
        m_values.push_back(nullptr);
    }
    ProgramArguments(const ProgramArguments&) = delete;
    ProgramArguments& operator=(const ProgramArguments&) = delete;

    int count() const { return static_cast<int>(m_texts.size()); }
    char** values() { return m_values.data(); }

private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_values;
};

} // namespace varnock
