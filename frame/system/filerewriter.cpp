/*
 * Wraps the C rewrite functions in an object that owns at most one rewrite handle. open() obtains
 * it, write() appends through it, and commit() or cancel() gives it up; a null handle means
 * nothing is open. Failures return false and leave a text for errorString(). The static helpers do
 * a whole replacement or a whole read in one call.
 */
#include "filerewriter.h"

#include "filerewrite.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>

FileRewriter::FileRewriter(const QString &fileName)
    : m_fileName(fileName)
{
}

FileRewriter::~FileRewriter()
{
    cancel();
}

void FileRewriter::setErrorFromErrno()
{
    m_errorString = QString::fromLocal8Bit(std::strerror(errno));
}

bool FileRewriter::open()
{
    // A second open() drops what an earlier one had written but not committed.
    cancel();
    m_failed = false;
    m_errorString.clear();
    m_rewrite = tesk_rewrite_open(QFile::encodeName(m_fileName).constData(), 0644);
    if (!m_rewrite) {
        setErrorFromErrno();
        return false;
    }
    return true;
}

bool FileRewriter::write(const QByteArray &data)
{
    if (!m_rewrite) {
        m_errorString = QStringLiteral("File is not open");
        return false;
    }
    if (tesk_rewrite_write(m_rewrite, data.constData(), size_t(data.size())) != 0) {
        m_failed = true;
        setErrorFromErrno();
        return false;
    }
    return true;
}

bool FileRewriter::commit()
{
    if (!m_rewrite) {
        if (m_errorString.isEmpty())
            m_errorString = QStringLiteral("File is not open");
        return false;
    }
    tesk_rewrite *rw = m_rewrite;
    // Cleared first, because the commit releases rw even when it fails; the destructor would
    // otherwise cancel a released handle.
    m_rewrite = nullptr;
    if (tesk_rewrite_commit(rw) != 0) {
        // Keep the text of the first failed write, which says why.
        if (!m_failed)
            setErrorFromErrno();
        return false;
    }
    return !m_failed;
}

void FileRewriter::cancel()
{
    if (m_rewrite) {
        tesk_rewrite_cancel(m_rewrite);
        m_rewrite = nullptr;
    }
}

bool FileRewriter::replace(const QString &fileName, const QByteArray &data, QString *errorString)
{
    FileRewriter rewriter(fileName);
    // After a failed write commit() is not reached, and the destructor removes the temporary file
    // on return.
    const bool ok = rewriter.open() && rewriter.write(data) && rewriter.commit();
    if (!ok && errorString)
        *errorString = rewriter.errorString();
    return ok;
}

bool FileRewriter::readWhole(const QString &fileName, QByteArray *contents, QString *errorString, int *error)
{
    char *data = nullptr;
    size_t size = 0;
    if (tesk_read_whole(QFile::encodeName(fileName).constData(), &data, &size) != 0) {
        // Saved at once, since building the text below may change errno.
        const int failure = errno;
        if (errorString)
            *errorString = QString::fromLocal8Bit(std::strerror(failure));
        if (error)
            *error = failure;
        contents->clear();
        return false;
    }
    *contents = QByteArray(data, int(size));
    std::free(data);
    return true;
}
