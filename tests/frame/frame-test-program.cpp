// Helper of the program run tests.
//   exit CODE [TEXT]    writes TEXT (with \0 and \n escapes) to standard
//                       error and exits with CODE
//   sleep MS PIDFILE    writes its process id to PIDFILE, then sleeps
//   kill                ends itself with SIGKILL
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>

static std::string unescape(const char *text)
{
    std::string out;
    for (const char *p = text; *p; ++p) {
        if (*p == '\\' && p[1] == '0') {
            out += '\0';
            ++p;
        } else if (*p == '\\' && p[1] == 'n') {
            out += '\n';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "exit") == 0) {
        if (argc >= 4) {
            const std::string text = unescape(argv[3]);
            std::fwrite(text.data(), 1, text.size(), stderr);
        }
        return std::atoi(argv[2]);
    }
    if (argc == 4 && std::strcmp(argv[1], "sleep") == 0) {
        if (FILE *file = std::fopen(argv[3], "w")) {
            std::fprintf(file, "%ld\n", long(getpid()));
            std::fclose(file);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "kill") == 0) {
        std::raise(SIGKILL);
        return 0;
    }
    std::fputs("usage: frame-test-program exit CODE [TEXT] | sleep MS PIDFILE | kill\n", stderr);
    return 2;
}
