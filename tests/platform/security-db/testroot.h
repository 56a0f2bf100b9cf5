// A throw-away system root for the security database tests, and the small
// vocabulary the contract tables use to describe results as text.
#ifndef TESTROOT_H
#define TESTROOT_H

#include "testsystemroot.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// Points TESK_SYSROOT at a fresh temporary directory for its lifetime.
class TestRoot : public TestSystemRoot
{
public:
    // The real path of an absolute path inside the root.
    QString filePath(const QString &absolute) const { return path(absolute); }
};

// One row of a contract table: does something to a database and describes
// the outcome as text ("0", "-1 ENOENT", an entry, a listing).
using Probe = std::function<QString()>;
Q_DECLARE_METATYPE(Probe)

// "0", or "-1 <errno name>" for a failure.
QString resultText(int result, int error);
// "null <errno name>"; the name of an errno value such as "ENOENT".
QString nullText(int error);
QString errnoName(int error);

// Adds the columns of a contract table: the probe, the text it must give,
// and the storage file's bytes afterwards (a null array: unchanged).
void addContractColumns();
// Runs the current row against the storage file at absolute path.
void runContractRow(const TestRoot &root, const QString &storageFile);

#endif
