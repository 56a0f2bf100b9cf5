/*
 * Turns the outcome of database calls into short comparable texts, and runs contract rows whose
 * columns addContractColumns declares and runContractRow fetches by the same names, checking the
 * probe's text and then the storage file's bytes.
 */
#include "testroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>
#include <cstdlib>

QString errnoName(int error)
{
    switch (error) {
    case 0:
        return QStringLiteral("0");
    case ENOENT:
        return QStringLiteral("ENOENT");
    case EINVAL:
        return QStringLiteral("EINVAL");
    case EACCES:
        return QStringLiteral("EACCES");
    case ENOSPC:
        return QStringLiteral("ENOSPC");
    case EISDIR:
        return QStringLiteral("EISDIR");
    case ENOMEM:
        return QStringLiteral("ENOMEM");
    case EROFS:
        return QStringLiteral("EROFS");
    default:
        // An errno without a case keeps its number, so 5 reads "errno 5".
        return QStringLiteral("errno %1").arg(error);
    }
}

QString resultText(int result, int error)
{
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
    // Read before the probe runs, because a null fileAfter is compared with these bytes; an empty
    // but non-null one demands an empty file.
    const QByteArray before = root.read(storageFile);
    QCOMPARE(probe(), expected);
    QCOMPARE(root.read(storageFile), fileAfter.isNull() ? before : fileAfter);
}
