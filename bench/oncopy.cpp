// Times a whole console command that changes the system (remove of a user,
// update of a setting) on a fresh copy of ROOT, so that every round does
// the same work: copies ROOT (cp -a, not timed), runs
// CONSOLE --root COPY ARGUMENTS... from its start to its end, prints
// "seconds S" and deletes the copy. The peak memory bench_run reads is the
// largest of this program's children: the console's.
//
//   bench_oncopy CONSOLE ROOT ARGUMENTS...
//
// Exit code 1 when the copy or the command fails.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Runs the program with its arguments, its output thrown away; true when
// it exits with 0.
bool runQuietly(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fputs("usage: bench_oncopy CONSOLE ROOT ARGUMENTS...\n", stderr);
        return 2;
    }
    char folder[] = "/tmp/bench-oncopy-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("bench_oncopy");
        return 1;
    }
    const std::string copy = std::string(folder) + "/root";
    bool ok = runQuietly({"cp", "-a", argv[2], copy});
    double seconds = 0;
    if (ok) {
        std::vector<std::string> command{argv[1], "--root", copy};
        for (int i = 3; i < argc; ++i)
            command.emplace_back(argv[i]);
        const auto start = std::chrono::steady_clock::now();
        ok = runQuietly(command);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    runQuietly({"rm", "-rf", folder});
    if (!ok) {
        std::fprintf(stderr, "bench_oncopy: the copy or the command failed\n");
        return 1;
    }
    std::printf("seconds %.6f\n", seconds);
    return 0;
}
