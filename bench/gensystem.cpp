// Turns a copy of the sample system into a large one, for the benchmarks.
//
//   bench_gensystem [--users N] [--policy-lines N] [--fstab-lines N] [--device-records N] ROOT
//
// --users N appends N people to the root's accounts: user u000000 ... with
// uid and gid 10000 + i, a private group each, one group "team0000" ... per
// 100 people holding those 100 as members, and a label for every person
// (random minimum and maximum level of 16, about eight random categories of
// 64). The category and level databases are replaced by 64 categories and
// 16 levels. Every fourth person gets personal capabilities (random Linux
// and velcor sets), every person and every team personal audit settings.
// Everything the sample system holds stays, so every page still finds its
// accounts.
//
// --policy-lines N replaces /etc/velcor/velcor.conf by a file of N lines:
// settings and comments, with one "login_local all" line in the middle.
//
// --fstab-lines N replaces /etc/fstab by a file of N lines: a comment every
// tenth line, swap lines now and then, and file systems named in turn by
// device path, "LABEL=" and "UUID=" (ext4, xfs, auto, btrfs and vfat; some
// with secdel or secdelrnd options), with a link in /dev/disk/by-label or
// /dev/disk/by-uuid for each label and UUID, relative as udev makes them.
//
// --device-records N appends N device access control records ("device
// 000000" ...) and N / 10 rules ("rule 0000" ...) to the root's device
// storage (docs/device-access.md); each record has two expressions, a group
// of the sample system and one rule.
//
// The files are written straight in their text formats (docs/security-db.md)
// with fixed random seeds, so every run writes the same systems. Building
// them through the libraries would rewrite each file once per entry.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int categoryCount = 64;
constexpr int levelCount = 16;
constexpr int teamSize = 100;
constexpr long firstId = 10000;

// Opens path for appending (or writing) and reports a failure once.
std::FILE *openFile(const std::string &path, const char *mode)
{
    std::FILE *file = std::fopen(path.c_str(), mode);
    if (!file)
        std::fprintf(stderr, "bench_gensystem: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
    return file;
}

bool closeFile(std::FILE *file, const std::string &path)
{
    if (std::fclose(file) != 0) {
        std::fprintf(stderr, "bench_gensystem: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

std::string userName(long i)
{
    char name[24];
    std::snprintf(name, sizeof name, "u%06ld", i);
    return name;
}

bool writeAccounts(const std::string &root, long users)
{
    const std::string passwdPath = root + "/etc/passwd";
    const std::string groupPath = root + "/etc/group";
    std::FILE *passwd = openFile(passwdPath, "a");
    std::FILE *group = openFile(groupPath, "a");
    if (!passwd || !group)
        return false;
    for (long i = 0; i < users; ++i) {
        const std::string name = userName(i);
        std::fprintf(passwd, "%s:x:%ld:%ld:User %ld:/home/%s:/bin/bash\n", name.c_str(), firstId + i, firstId + i, i,
                     name.c_str());
        std::fprintf(group, "%s:x:%ld:\n", name.c_str(), firstId + i);
    }
    for (long team = 0; team * teamSize < users; ++team) {
        std::fprintf(group, "team%04ld:x:%ld:", team, 500000 + team);
        for (long i = team * teamSize; i < users && i < (team + 1) * teamSize; ++i)
            std::fprintf(group, "%s%s", i == team * teamSize ? "" : ",", userName(i).c_str());
        std::fputc('\n', group);
    }
    return closeFile(passwd, passwdPath) && closeFile(group, groupPath);
}

bool writeLabels(const std::string &root, long users)
{
    const std::string dir = root + "/var/lib/velcor/";
    std::FILE *cat = openFile(dir + "cat", "w");
    std::FILE *lev = openFile(dir + "lev", "w");
    std::FILE *mac = openFile(dir + "mac", "a");
    if (!cat || !lev || !mac)
        return false;
    for (int bit = 0; bit < categoryCount; ++bit)
        std::fprintf(cat, "%d:Category %d\n", bit, bit);
    for (int level = 0; level < levelCount; ++level)
        std::fprintf(lev, "%d:Level %d\n", level, level);
    std::mt19937_64 random(users);
    for (long i = 0; i < users; ++i) {
        unsigned long long categories = 0;
        for (int n = 0; n < 8; ++n)
            categories |= 1ULL << (random() % categoryCount);
        const unsigned minLevel = unsigned(random() % levelCount);
        const unsigned maxLevel = std::max(minLevel, unsigned(random() % levelCount));
        std::fprintf(mac, "%s:%u:0x%llx:%u:0x%llx\n", userName(i).c_str(), minLevel, categories & random(), maxLevel,
                     categories);
    }
    return closeFile(cat, dir + "cat") && closeFile(lev, dir + "lev") && closeFile(mac, dir + "mac");
}

bool writeCapabilities(const std::string &root, long users)
{
    const std::string path = root + "/var/lib/velcor/cap";
    std::FILE *cap = openFile(path, "a");
    if (!cap)
        return false;
    std::mt19937_64 random(users + 1);
    for (long i = 0; i < users; i += 4) {
        const unsigned long long linuxSet = random() & ((1ULL << 41) - 1);
        const unsigned long long velcorSet = random() & 0xfff;
        std::fprintf(cap, "%s:0x%llx:0x%llx\n", userName(i).c_str(), velcorSet, linuxSet);
    }
    return closeFile(cap, path);
}

bool writeAudit(const std::string &root, long users)
{
    const std::string path = root + "/var/lib/velcor/aud";
    std::FILE *aud = openFile(path, "a");
    if (!aud)
        return false;
    std::mt19937 random(unsigned(users) + 1);
    for (long i = 0; i < users; ++i)
        std::fprintf(aud, "user:%s:0x%x:0x%x\n", userName(i).c_str(), unsigned(random() & 0x3ffffff),
                     unsigned(random() & 0x3ffffff));
    for (long team = 0; team * teamSize < users; ++team)
        std::fprintf(aud, "group:team%04ld:0x%x:0x%x\n", team, unsigned(random() & 0x3ffffff),
                     unsigned(random() & 0x3ffffff));
    return closeFile(aud, path);
}

bool writePolicy(const std::string &root, long lines)
{
    const std::string path = root + "/etc/velcor/velcor.conf";
    std::FILE *conf = openFile(path, "w");
    if (!conf)
        return false;
    for (long i = 0; i < lines; ++i) {
        if (i == lines / 2)
            std::fputs("login_local all\n", conf);
        else if (i % 10 == 0)
            std::fprintf(conf, "# Setting group %ld: what the next lines set and why.\n", i / 10);
        else
            std::fprintf(conf, "setting_%06ld %ld\n", i, i % 97);
    }
    return closeFile(conf, path);
}

bool writeFstab(const std::string &root, long lines)
{
    const std::string path = root + "/etc/fstab";
    const std::string labels = root + "/dev/disk/by-label/";
    const std::string uuids = root + "/dev/disk/by-uuid/";
    for (const std::string &dir : {root + "/dev", root + "/dev/disk", labels, uuids}) {
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "bench_gensystem: cannot create %s: %s\n", dir.c_str(), std::strerror(errno));
            return false;
        }
    }
    std::FILE *fstab = openFile(path, "w");
    if (!fstab)
        return false;
    static const char *const types[] = {"ext4", "xfs", "auto", "ext3", "btrfs", "vfat"};
    static const char *const options[] = {"defaults", "defaults,secdel", "noatime,secdelrnd=3", "nofail,secdel=2"};
    bool linked = true;
    for (long i = 0; i < lines && linked; ++i) {
        char device[32];
        std::snprintf(device, sizeof device, "../../sd%c%ld", 'a' + char(i % 26), i % 15 + 1);
        char spec[64];
        if (i % 10 == 0) {
            std::fprintf(fstab, "# Disk group %ld: what the next lines mount and why.\n", i / 10);
            continue;
        }
        if (i % 3 == 0) {
            std::snprintf(spec, sizeof spec, "LABEL=disk.%06ld", i);
            linked = symlink(device, (labels + (spec + 6)).c_str()) == 0 || errno == EEXIST;
        } else if (i % 3 == 1) {
            std::snprintf(spec, sizeof spec, "UUID=%08lx-5e0c-4d1a-9b2f-%012lx", i, i * 7919);
            linked = symlink(device, (uuids + (spec + 5)).c_str()) == 0 || errno == EEXIST;
        } else {
            std::snprintf(spec, sizeof spec, "/dev/vd%06ld", i);
        }
        if (i % 50 == 7)
            std::fprintf(fstab, "%-44s none  swap  sw  0 0\n", spec);
        else
            std::fprintf(fstab, "%-44s /srv/m%06ld  %s  %s  0 2\n", spec, i, types[i % 6], options[i % 4]);
    }
    if (!linked)
        std::fprintf(stderr, "bench_gensystem: cannot link in %s/dev/disk: %s\n", root.c_str(), std::strerror(errno));
    return closeFile(fstab, path) && linked;
}

bool writeDeviceRecords(const std::string &root, long records)
{
    const std::string dir = root + "/var/lib/klov/";
    std::FILE *devices = openFile(dir + "devices", "a");
    std::FILE *rules = devices ? openFile(dir + "rules", "a") : nullptr;
    if (!rules) {
        if (devices)
            std::fclose(devices);
        return false;
    }
    const long ruleCount = std::max(1L, records / 10);
    for (long i = 0; i < ruleCount; ++i)
        std::fprintf(rules,
                     "[rule]\nname=rule %04ld\nenabled=yes\ndescription=\nexpression=SUBSYSTEM==\"block\"\n"
                     "expression=ATTRS{idVendor}==\"%04lx\"\n\n",
                     i, i % 0x10000);
    for (long i = 0; i < records; ++i)
        std::fprintf(devices,
                     "[device]\nname=device %06ld\nenabled=%s\ndescription=Generated record %ld\nuser=\n"
                     "group=users\nmode=0660\nlevel=0\ncategories=0x0\nsuccess=0x1\nfailure=0x1\n"
                     "expression=SUBSYSTEM==\"usb\"\nexpression=ATTRS{serial}==\"S%06ld\"\nrule=rule %04ld\n\n",
                     i, i % 7 ? "yes" : "no", i, i, i % ruleCount);
    return closeFile(rules, dir + "rules") && closeFile(devices, dir + "devices");
}

int usage()
{
    std::fputs("usage: bench_gensystem [--users N] [--policy-lines N] [--fstab-lines N] [--device-records N] ROOT\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    long users = 0;
    long policyLines = 0;
    long fstabLines = 0;
    long deviceRecords = 0;
    std::string root;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--users" || argument == "--policy-lines" || argument == "--fstab-lines"
             || argument == "--device-records")
            && i + 1 < argc) {
            char *end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (!end || *end || value < 0)
                return usage();
            (argument == "--users"          ? users
             : argument == "--policy-lines" ? policyLines
             : argument == "--fstab-lines"  ? fstabLines
                                            : deviceRecords)
                = value;
        } else if (root.empty() && !argument.empty() && argument[0] != '-') {
            root = argument;
        } else {
            return usage();
        }
    }
    if (root.empty())
        return usage();
    if (users > 0
        && !(writeAccounts(root, users) && writeLabels(root, users) && writeCapabilities(root, users)
             && writeAudit(root, users)))
        return 1;
    if (policyLines > 0 && !writePolicy(root, policyLines))
        return 1;
    if (fstabLines > 0 && !writeFstab(root, fstabLines))
        return 1;
    if (deviceRecords > 0 && !writeDeviceRecords(root, deviceRecords))
        return 1;
    return 0;
}
