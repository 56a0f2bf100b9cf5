// Reads the MAC category and level lists, each with its users lists, for
// systems of growing size, to show that the reads grow linearly with the
// number of users and cost little more than reading their two sources, the
// passwd file and the users' labels, once.
//
//   bench_maclistread [COUNT...]     (default 1000 10000 100000)
//
// Each system is written into a temporary system root: a passwd file with
// COUNT people (and a few system accounts), a label entry for every person
// with random levels and about eight random categories, 64 categories and
// 16 levels. The files are written straight in their text formats (see
// docs/security-db.md): building them with puts would time the writer.
#include "localmaccategoriesreadtask.h"
#include "localmaclevelsreadtask.h"

#include "systemroot.h"

#include <velcor/mic.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace {

constexpr int categoryCount = 64;
constexpr int levelCount = 16;
// The 10,000-user reads may take at most this many times the sources' read.
constexpr double sourceRatioLimit = 3.0;
// Linear growth: the cost per user may grow by at most this factor from the
// smallest to the largest size.
constexpr double perUserGrowthLimit = 2.5;

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

bool writeSystem(const QString &root, int users)
{
    std::mt19937_64 random(users);
    QByteArray passwd = "root:x:0:0:root:/root:/bin/bash\n"
                        "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n"
                        "nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin\n";
    QByteArray labels;
    passwd.reserve(users * 60);
    labels.reserve(users * 50);
    for (int i = 0; i < users; ++i) {
        const QByteArray name = "user" + QByteArray::number(i);
        const QByteArray id = QByteArray::number(1000 + i);
        passwd += name + ":x:" + id + ':' + id + ":User " + QByteArray::number(i) + ":/home/" + name + ":/bin/bash\n";
        quint64 categories = 0;
        for (int bit = 0; bit < 8; ++bit)
            categories |= quint64(1) << (random() % categoryCount);
        const int minLevel = int(random() % levelCount);
        const int maxLevel = std::max(minLevel, int(random() % levelCount));
        labels += name + ":" + QByteArray::number(minLevel) + ":0x0:" + QByteArray::number(maxLevel) + ":0x"
            + QByteArray::number(categories, 16) + '\n';
    }
    QByteArray cat;
    for (int bit = 0; bit < categoryCount; ++bit)
        cat += QByteArray::number(bit) + ":Category " + QByteArray::number(bit) + '\n';
    QByteArray lev;
    for (int level = 0; level < levelCount; ++level)
        lev += QByteArray::number(level) + ":Level " + QByteArray::number(level) + '\n';
    return writeFile(root + "/etc/passwd", passwd) && writeFile(root + "/var/lib/velcor/mac", labels)
        && writeFile(root + "/var/lib/velcor/cat", cat) && writeFile(root + "/var/lib/velcor/lev", lev);
}

// What any users list needs at least: every passwd line read and decoded,
// and every label entry read once.
bool readSources()
{
    QFile passwd(SystemRoot::path(QStringLiteral("/etc/passwd")));
    if (!passwd.open(QIODevice::ReadOnly))
        return false;
    int characters = 0;
    while (!passwd.atEnd())
        characters += QString::fromLocal8Bit(passwd.readLine()).size();
    macdb_t *db = openmacdb_r();
    if (!db || setmacent_r(db) < 0)
        return false;
    int entries = 0;
    while (macent *entry = getmacent_r(db)) {
        ++entries;
        freemacent_r(entry);
    }
    endmacent_r(db);
    closemacdb_r(db);
    return characters > 0 && entries > 0;
}

bool readCategories()
{
    LocalMacCategoriesReadTask task(nullptr, nullptr);
    task.run();
    return task.status() == 2 && int(task.items().size()) == categoryCount;
}

bool readLevels()
{
    LocalMacLevelsReadTask task(nullptr, nullptr);
    task.run();
    return task.status() == 2 && int(task.items().size()) == levelCount;
}

// The best of a few rounds, in milliseconds; negative when a round failed.
double best(const std::function<bool()> &work, int rounds)
{
    double fastest = -1;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        if (!work())
            return -1;
        const double ms = timer.nsecsElapsed() / 1e6;
        fastest = fastest < 0 ? ms : std::min(fastest, ms);
    }
    return fastest;
}

struct Figures {
    int users;
    double sources;
    double categories;
    double levels;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (const QString &argument : app.arguments().mid(1))
        sizes.append(argument.toInt());
    if (sizes.isEmpty())
        sizes = {1000, 10000, 100000};
    std::sort(sizes.begin(), sizes.end());

    QList<Figures> figures;
    std::printf("%10s %12s %14s %12s %16s %16s\n", "users", "sources ms", "categories ms", "levels ms",
                "categories us/u", "levels us/u");
    for (const int users : sizes) {
        QTemporaryDir root;
        if (users <= 0 || !root.isValid() || !writeSystem(root.path(), users)) {
            std::fprintf(stderr, "cannot set up a system of %d users\n", users);
            return 2;
        }
        SystemRoot::setRoot(root.path());
        const int rounds = users >= 100000 ? 3 : 7;
        const Figures f{users, best(readSources, rounds), best(readCategories, rounds), best(readLevels, rounds)};
        if (f.sources < 0 || f.categories < 0 || f.levels < 0) {
            std::fprintf(stderr, "a read failed for %d users\n", users);
            return 2;
        }
        figures.append(f);
        std::printf("%10d %12.2f %14.2f %12.2f %16.3f %16.3f\n", users, f.sources, f.categories, f.levels,
                    1000 * f.categories / users, 1000 * f.levels / users);
    }

    bool ok = true;
    if (figures.size() > 1) {
        const Figures &small = figures.first();
        const Figures &large = figures.last();
        const double categoryGrowth = (large.categories / large.users) / (small.categories / small.users);
        const double levelGrowth = (large.levels / large.users) / (small.levels / small.users);
        const bool linear = categoryGrowth <= perUserGrowthLimit && levelGrowth <= perUserGrowthLimit;
        std::printf("cost per user, %d vs %d users: categories %.2fx, levels %.2fx (limit %.1fx) -> %s\n",
                    large.users, small.users, categoryGrowth, levelGrowth, perUserGrowthLimit,
                    linear ? "linear growth" : "NOT linear");
        ok = ok && linear;
    }
    for (const Figures &f : figures) {
        if (f.users != 10000)
            continue;
        const double categoryRatio = f.categories / f.sources;
        const double levelRatio = f.levels / f.sources;
        const bool within = categoryRatio <= sourceRatioLimit && levelRatio <= sourceRatioLimit;
        std::printf("10000 users, read vs sources read once: categories %.2fx, levels %.2fx (limit %.1fx) -> %s\n",
                    categoryRatio, levelRatio, sourceRatioLimit, within ? "within" : "TOO SLOW");
        ok = ok && within;
    }
    return ok ? 0 : 1;
}
