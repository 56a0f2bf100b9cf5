#pragma once

// The write paths of the plug-ins as the console drives them: one row per
// change that rewrites or appends to a file of the system root. The fault
// tests run each row under their fault (a failing call, a file-size limit,
// a full or read-only disk, a kill) and check that every file the row names
// holds its old or its new bytes, that a change that did not take is
// reported, and that no temporary file stays.
//
// A plug-in that adds a write path adds a row to writePaths() in
// faultcases.cpp (docs/fault-suite.md).

#include <QString>
#include <QStringList>
#include <QVector>

struct WritePath
{
    const char *name;
    // The console's arguments after --root and --plugins.
    QStringList arguments;
    // The files the change writes, as system paths.
    QStringList files;
    // Whether a failed write ends the command with exit code 1. The
    // service files' rewrite reports nothing (the next read shows what
    // the file holds).
    bool failureReported = true;
};

QVector<WritePath> writePaths();

// The temporary files a rewrite leaves in the folders of files (inside
// root): names holding ".tesk-", or ending in ".XXXXXX" with six random
// characters where older writers put them.
QStringList leftTemporaryFiles(const QString &root, const QStringList &files);

// file's bytes, or a marker when it is missing.
QByteArray fileBytes(const QString &path);
