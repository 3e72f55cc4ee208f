#pragma once

#include <fstream>
#include <string>
#include <sys/types.h>

// The process's umask as the kernel reports it: reading it through umask(2) would mean setting
// it, for every thread, for a moment. (mode_t)-1 when the kernel does not say.
inline mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return static_cast<mode_t>(-1);
}
