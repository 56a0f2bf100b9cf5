#pragma once

#include <QByteArray>
#include <QString>

struct tesk_rewrite;

// Replaces a file's contents through a temporary file in the same directory,
// the way QSaveFile does, but checks every write, syncs before the rename,
// keeps the old file's owner, group and mode, and never reports success after
// a failed write. On any error the old file stays byte for byte as it was.
class FileRewriter
{
public:
    explicit FileRewriter(const QString &fileName);
    ~FileRewriter(); // cancels a rewrite that was not committed

    FileRewriter(const FileRewriter &) = delete;
    FileRewriter &operator=(const FileRewriter &) = delete;

    QString fileName() const { return m_fileName; }

    // Creates the temporary file. False with errorString() on failure.
    bool open();
    bool isOpen() const { return m_rewrite != nullptr; }
    // Appends data; false when not all of it was written. A failed write
    // dooms the rewrite: commit() then fails too.
    bool write(const QByteArray &data);
    // Puts the new contents in place. False with errorString() on failure,
    // the old file then being untouched.
    bool commit();
    // Drops the new contents.
    void cancel();

    QString errorString() const { return m_errorString; }

    // One-shot form of open(), write() and commit().
    static bool replace(const QString &fileName, const QByteArray &data, QString *errorString = nullptr);

    // Reads the whole file that a rewrite will replace (tesk_read_whole):
    // false with the system's text and error number when it could not be
    // read, or when the read ended before the file's size or the file
    // changed meanwhile, so that no part is written back as the whole.
    static bool readWhole(const QString &fileName, QByteArray *contents, QString *errorString = nullptr,
                          int *error = nullptr);

private:
    void setErrorFromErrno();

    QString m_fileName;
    tesk_rewrite *m_rewrite = nullptr;
    bool m_failed = false;
    QString m_errorString;
};
