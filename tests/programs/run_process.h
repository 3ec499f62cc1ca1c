/*
 * Runs shell commands for the tests by sending their two output streams to files in a temporary
 * folder, reading those back and then removing the folder.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs a shell command line, capturing standard output and standard error apart.
struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string readWholeFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline ProcessResult runCommand(const std::string &commandLine) {
    // Named by process id alone, so calls within one process must follow one another.
    const auto folder =
        std::filesystem::temp_directory_path() / ("zalk-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto out = folder / "out";
    const auto err = folder / "err";
    // The parentheses make the redirections cover a whole list or pipeline such as a && b, not
    // just its last command.
    const std::string full =
        "(" + commandLine + ") >" + out.string() + " 2>" + err.string() + " </dev/null";
    const int raw = std::system(full.c_str());
    ProcessResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readWholeFile(out);
    result.err = readWholeFile(err);
    std::filesystem::remove_all(folder);
    return result;
}
