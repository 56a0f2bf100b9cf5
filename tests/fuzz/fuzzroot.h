#pragma once

// A temporary system root for a fuzz target, made once and used for every
// input (TESK_SYSROOT), and small helpers to put an input into one of its
// files and read a file back.

#include <QByteArray>
#include <QString>

namespace FuzzRoot {

// Makes the root on first use and returns its path.
const QString &path();
// Writes data to the absolute system path inside the root (parents made).
void write(const QString &absolute, const QByteArray &data);
QByteArray read(const QString &absolute);
// Ends the run with a message when a property does not hold: libFuzzer
// keeps the input, the corpus runner fails.
[[noreturn]] void fail(const char *what, const QByteArray &input);

} // namespace FuzzRoot
