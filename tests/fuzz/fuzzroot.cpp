#include "fuzzroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace FuzzRoot {

namespace {

// The root's path as a plain buffer: it must outlive every static object,
// since it is removed at exit, after they are gone. In memory where there
// is /dev/shm: the rewrites sync every file, which a disk makes slow.
char rootPath[] = "/dev/shm/tesk-fuzz-XXXXXX";
char fallbackPath[] = "/tmp/tesk-fuzz-XXXXXX";
const char *made = nullptr;

void removeRoot()
{
    // Only ever the folder that mkdtemp made.
    if (!made)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
}

} // namespace

const QString &path()
{
    static const QString root = [] {
        made = mkdtemp(rootPath);
        if (!made)
            made = mkdtemp(fallbackPath);
        if (!made) {
            std::perror("mkdtemp");
            std::abort();
        }
        setenv("TESK_SYSROOT", made, 1);
        std::atexit(removeRoot);
        return QString::fromLocal8Bit(made);
    }();
    return root;
}

void write(const QString &absolute, const QByteArray &data)
{
    const QString file = path() + absolute;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        std::abort();
    }
}

QByteArray read(const QString &absolute)
{
    QFile in(path() + absolute);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void fail(const char *what, const QByteArray &input)
{
    std::fprintf(stderr, "property broken: %s\ninput (%d bytes): %s\n", what, int(input.size()),
                 input.toPercentEncoding(" :#").constData());
    std::abort();
}

} // namespace FuzzRoot
