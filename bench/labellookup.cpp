// Looks up every user of a label database by name, for databases of growing
// size, to show that a lookup costs the same however large the database is:
// the handle reads its file once and finds names through a hash, so the
// total time grows linearly with the number of users.
//
//   bench_labellookup [COUNT...]     (default 1000 10000 100000)
//
// Each database is written straight in the storage format (see
// docs/security-db.md) into a temporary system root: building it with
// 100,000 puts would time the writer, not the lookups.
#include <velcor/mic.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string userName(long i)
{
    char name[32];
    std::snprintf(name, sizeof name, "user%06ld", i);
    return name;
}

bool makeDirectories(const std::string &path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

bool writeDatabase(const std::string &root, long users)
{
    const std::string dir = root + "/var/lib/velcor";
    if (!makeDirectories(dir))
        return false;
    std::FILE *f = std::fopen((dir + "/mac").c_str(), "w");
    if (!f)
        return false;
    for (long i = 0; i < users; ++i) {
        std::fprintf(f, "%s:0:0x0:%ld:0x%lx\n", userName(i).c_str(), i % 256,
                     static_cast<unsigned long>(i) & 0xffff);
    }
    return std::fclose(f) == 0;
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return ::remove(path);
}

struct Figures {
    double openMs = 0;
    double lookupMs = 0;
};

// Opens the database and looks every user up once, in random order. The best
// of several rounds counts (open and lookups apart), which keeps scheduling noise out of the figures;
// small databases get more rounds so that every size is timed for a while.
bool measure(long users, Figures &best)
{
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(users));
    for (long i = 0; i < users; ++i)
        names.push_back(userName(i));
    std::shuffle(names.begin(), names.end(), std::mt19937(42));

    const int rounds = static_cast<int>(std::max(5L, 500000 / users));
    for (int round = 0; round < rounds; ++round) {
        Figures f;
        const Clock::time_point opened = Clock::now();
        macdb_t *h = openmacdb_r();
        f.openMs = millisecondsSince(opened);
        if (!h) {
            std::perror("openmacdb_r");
            return false;
        }
        const Clock::time_point start = Clock::now();
        for (const std::string &name : names) {
            macent *e = getmacnam_r(h, name.c_str());
            if (!e) {
                std::fprintf(stderr, "%s not found\n", name.c_str());
                closemacdb_r(h);
                return false;
            }
            freemacent_r(e);
        }
        f.lookupMs = millisecondsSince(start);
        closemacdb_r(h);
        best.openMs = round == 0 ? f.openMs : std::min(best.openMs, f.openMs);
        best.lookupMs = round == 0 ? f.lookupMs : std::min(best.lookupMs, f.lookupMs);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) {
        const long n = std::strtol(argv[i], nullptr, 10);
        if (n <= 0) {
            std::fprintf(stderr, "usage: %s [COUNT...]\n", argv[0]);
            return 2;
        }
        counts.push_back(n);
    }
    if (counts.empty())
        counts = {1000, 10000, 100000};

    const char *tmp = std::getenv("TMPDIR");
    std::string root = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-labellookup.XXXXXX";
    if (!::mkdtemp(&root[0])) {
        std::perror("mkdtemp");
        return 1;
    }
    ::setenv("TESK_SYSROOT", root.c_str(), 1);

    std::printf("%10s %10s %12s %14s %14s\n", "users", "open ms", "lookups ms", "ns per user",
                "ns per lookup");
    std::printf("%10s %10s %12s %14s %14s\n", "", "", "", "(open)", "");
    bool ok = true;
    double firstPerLookup = 0;
    double lastPerLookup = 0;
    for (const long users : counts) {
        Figures f;
        if (!writeDatabase(root, users)) {
            std::perror("writing the database");
            ok = false;
            break;
        }
        if (!measure(users, f)) {
            ok = false;
            break;
        }
        const double perOpen = f.openMs * 1e6 / static_cast<double>(users);
        const double perLookup = f.lookupMs * 1e6 / static_cast<double>(users);
        if (firstPerLookup == 0)
            firstPerLookup = perLookup;
        lastPerLookup = perLookup;
        std::printf("%10ld %10.2f %12.2f %14.1f %14.1f\n", users, f.openMs, f.lookupMs, perOpen, perLookup);
    }
    ::nftw(root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    if (!ok)
        return 1;

    // A rescan per lookup would make one lookup cost in proportion to the
    // number of users (100 times more at 100,000 than at 1,000). With the
    // hash it costs about the same at every size: what growth there is comes
    // from the table outgrowing the processor's caches, well below a tenth of
    // the growth in size.
    const double sizeRatio = static_cast<double>(*std::max_element(counts.begin(), counts.end()))
        / static_cast<double>(*std::min_element(counts.begin(), counts.end()));
    const double allowed = std::max(4.0, sizeRatio / 10);
    const double ratio = lastPerLookup / firstPerLookup;
    const bool linear = ratio < allowed;
    std::printf("cost per lookup, largest vs smallest: %.2fx for %.0fx the users (limit %.1fx) -> %s\n",
                ratio, sizeRatio, allowed, linear ? "linear growth" : "NOT linear");
    return linear ? 0 : 1;
}
