#include "sysroot.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

std::filesystem::path default_sysroot()
{
    const char *root = std::getenv("VELMORA_SYSROOT");
    return root != nullptr && *root != '\0' ? std::filesystem::path(root) : std::filesystem::path("/");
}

std::optional<std::string> read_file(const std::string &file)
{
    // Plain system calls: the monitors read a handful of these every second.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string s;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            s.append(buffer, static_cast<std::size_t>(got));
            // A sysfs attribute comes whole in one read, and a regular file or a process's
            // command line falls short of the buffer only at its end: the read that would say
            // so is saved.
            if (static_cast<std::size_t>(got) < sizeof buffer)
                break;
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fd);
    return s;
}

std::optional<std::string> read_text(const std::string &file)
{
    auto s = read_file(file);
    if (s) {
        while (!s->empty() && (s->back() == '\n' || s->back() == '\r' || s->back() == ' '))
            s->pop_back();
    }
    return s;
}

} // namespace platform
