#pragma once
// Command-line helpers shared by the two programs: numbers printed as a person writes them,
// range checks that say so, and one way to answer --help and a bad command line.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

namespace appcli {

// 36000, 0.5, 10000000: no trailing zeros, no exponent.
inline std::string PersonNumber(double v) {
    char buf[64];
    if (std::abs(v) < 1e15 && v == std::floor(v)) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// "from 0 to 36000"; `whole` also refuses fractions.
inline CLI::Validator Within(double lo, double hi, bool whole = false) {
    const std::string range = PersonNumber(lo) + " to " + PersonNumber(hi);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            const std::string wanted = std::string(whole ? "a whole number" : "a number") + " from " + range;
            double v = 0;
            size_t used = 0;
            try {
                v = std::stod(text, &used);
            } catch (const std::exception&) {
                return "takes " + wanted + ", not \"" + text + "\"";
            }
            if (used != text.size() || !std::isfinite(v) || v < lo || v > hi || (whole && v != std::floor(v)))
                return "takes " + wanted + ", not \"" + text + "\"";
            return "";
        },
        range);
}

// What is wrong with the command line, on one line of standard error, and where the
// options are listed (the game, for a player); the exit code of a bad command line.
inline int RefuseBriefly(const std::string& program, std::string message) {
    for (char& c : message)
        if (c == '\n' || c == '\r') c = ' ';
    while (!message.empty() && (message.back() == ' ' || message.back() == '.')) message.pop_back();
    std::cerr << program << ": " << message << " (" << program << " --help lists the options)\n";
    return 2;
}

// A refusal followed by the whole usage (the developers' runner).
inline int Refuse(const CLI::App& app, const std::string& program, const std::string& message) {
    std::cerr << program << ": " << message << "\n\n" << app.help();
    return 2;
}

// Parses the command line. Returns -1 when the program should go on; otherwise the exit
// code: 0 after printing the usage for --help, 2 after saying what is wrong (`briefly`:
// one line, else with the usage).
inline int Parse(CLI::App& app, int argc, char** argv, const std::string& program, bool briefly = false) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        return briefly ? RefuseBriefly(program, e.what()) : Refuse(app, program, e.what());
    }
    return -1;
}

}  // namespace appcli
