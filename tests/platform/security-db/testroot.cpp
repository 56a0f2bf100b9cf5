/*
 * Gives tests a private directory tree in place of the system root, and turns results into text
 * that tables can compare. The root is announced through an environment variable of the whole
 * process, so two TestRoot objects must not overlap: the first one destroyed unsets it for both.
 */
#include "testroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>
#include <cstdlib>

TestRoot::TestRoot()
{
    ::setenv("TESK_SYSROOT", QFile::encodeName(m_dir.path()).constData(), 1);
}

TestRoot::~TestRoot()
{
    ::unsetenv("TESK_SYSROOT");
}

QString TestRoot::filePath(const QString &absolute) const
{
    // Plain joining, so the argument must start with a slash.
    return m_dir.path() + absolute;
}

bool TestRoot::write(const QString &absolute, const QByteArray &contents) const
{
    const QString name = filePath(absolute);
    if (!QDir().mkpath(QFileInfo(name).path()))
        return false;
    QFile f(name);
    // A short write counts as failure too.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contents) == contents.size();
}

QByteArray TestRoot::read(const QString &absolute) const
{
    QFile f(filePath(absolute));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = f.readAll();
    if (bytes.isNull())
        bytes = QByteArray("");   // an empty file is not "unreadable"
    return bytes;
}

QString errnoName(int error)
{
    switch (error) {
    case 0: return QStringLiteral("0");
    case ENOENT: return QStringLiteral("ENOENT");
    case EINVAL: return QStringLiteral("EINVAL");
    case EACCES: return QStringLiteral("EACCES");
    case ENOSPC: return QStringLiteral("ENOSPC");
    case EISDIR: return QStringLiteral("EISDIR");
    case ENOMEM: return QStringLiteral("ENOMEM");
    case EROFS: return QStringLiteral("EROFS");
    // Unlisted values keep their number, as in "errno 1".
    default: return QStringLiteral("errno %1").arg(error);
    }
}

QString resultText(int result, int error)
{
    // On success the errno value is ignored, since it may be left over from an earlier call.
    return result == 0 ? QStringLiteral("0") : QStringLiteral("%1 %2").arg(result).arg(errnoName(error));
}

QString nullText(int error)
{
    return QStringLiteral("null ") + errnoName(error);
}

void addContractColumns()
{
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("fileAfter");
}

void runContractRow(const TestRoot &root, const QString &storageFile)
{
    QFETCH(Probe, probe);
    QFETCH(QString, expected);
    QFETCH(QByteArray, fileAfter);
    // Read before the probe runs, as the probe may change the file.
    const QByteArray before = root.read(storageFile);
    QCOMPARE(probe(), expected);
    // A null fileAfter demands the old bytes; an empty, non-null one demands no contents.
    QCOMPARE(root.read(storageFile), fileAfter.isNull() ? before : fileAfter);
}
