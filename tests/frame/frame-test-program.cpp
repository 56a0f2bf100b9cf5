// Helper of the program run tests.
//   exit CODE [TEXT]    writes TEXT (with \0 and \n escapes) to standard
//                       error and exits with CODE
//   sleep MS PIDFILE    writes its process id to PIDFILE, then sleeps
//   kill                ends itself with SIGKILL
//   child PIDFILE       starts a child that sleeps for a minute, writes the
//                       child's process id to PIDFILE and exits with 0
//   stubborn MS PIDFILE as sleep, but ignores SIGTERM
//   flood BYTES         writes BYTES bytes to each output stream, exits 1
//   setup               prints whether it leads its process group, its
//                       parent-death signal and the dispositions of SIGXFSZ,
//                       SIGPIPE and SIGUSR1
//   input               reads its standard input to the end and prints how
//                       many bytes it read
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

static void writePid(const char *fileName, pid_t pid)
{
    if (FILE *file = std::fopen(fileName, "w")) {
        std::fprintf(file, "%ld\n", long(pid));
        std::fclose(file);
    }
}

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
    if (argc == 2 && std::strcmp(argv[1], "setup") == 0) {
        int deathSignal = 0;
        prctl(PR_GET_PDEATHSIG, &deathSignal);
        const auto disposition = [](int signalNumber) {
            struct sigaction action;
            sigaction(signalNumber, nullptr, &action);
            return action.sa_handler == SIG_IGN ? "ignored" : action.sa_handler == SIG_DFL ? "default" : "handled";
        };
        std::printf("leader %d deathsig %d xfsz %s pipe %s usr1 %s\n", getpgrp() == getpid() ? 1 : 0, deathSignal,
                    disposition(SIGXFSZ), disposition(SIGPIPE), disposition(SIGUSR1));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "input") == 0) {
        long count = 0;
        while (std::fgetc(stdin) != EOF)
            ++count;
        std::printf("%ld\n", count);
        return 0;
    }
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
    if (argc == 3 && std::strcmp(argv[1], "child") == 0) {
        const pid_t child = fork();
        if (child == 0) {
            // Away from the pipes, so that only the process group ties the
            // child to the run.
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            sleep(60);
            _exit(0);
        }
        writePid(argv[2], child);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "stubborn") == 0) {
        std::signal(SIGTERM, SIG_IGN);
        writePid(argv[3], getpid());
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "flood") == 0) {
        const std::string block(65536, 'x');
        for (long left = std::atol(argv[2]); left > 0; left -= long(block.size())) {
            const size_t n = size_t(left < long(block.size()) ? left : long(block.size()));
            std::fwrite(block.data(), 1, n, stdout);
            std::fwrite(block.data(), 1, n, stderr);
        }
        return 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "kill") == 0) {
        std::raise(SIGKILL);
        return 0;
    }
    std::fputs("usage: frame-test-program exit CODE [TEXT] | sleep MS PIDFILE | kill\n", stderr);
    return 2;
}
