#pragma once

#include <QException>
#include <QString>

// Failures of VelcorConfFile's file work. They are thrown only inside
// VelcorConfFile, which turns them into VelcorConfFile::Error values: callers
// never see them.

// The common part: the file that failed and the device's error text.
// Never thrown itself.
class FileException : public QException
{
public:
    FileException(const QString &fileName, const QString &errorString)
        : m_fileName(fileName)
        , m_errorString(errorString)
    {
    }

    QString fileName() const { return m_fileName; }
    QString errorString() const { return m_errorString; }

    void raise() const override { throw *this; }
    FileException *clone() const override { return new FileException(*this); }

private:
    QString m_fileName;
    QString m_errorString;
};

// The file does not exist.
class FileNotExistException : public FileException
{
public:
    explicit FileNotExistException(const QString &fileName)
        : FileException(fileName, QString())
    {
    }

    void raise() const override { throw *this; }
    FileNotExistException *clone() const override { return new FileNotExistException(*this); }
};

// The file could not be opened for reading (or read), or its replacement
// could not be started.
class OpenFileException : public FileException
{
public:
    // openMode: the QIODevice::OpenMode that the failed open asked for.
    OpenFileException(const QString &fileName, const QString &errorString, int openMode)
        : FileException(fileName, errorString)
        , m_openMode(openMode)
    {
    }

    int openMode() const { return m_openMode; }

    void raise() const override { throw *this; }
    OpenFileException *clone() const override { return new OpenFileException(*this); }

private:
    int m_openMode;
};

// The new contents could not be written or put in place.
class WriteFileException : public FileException
{
public:
    WriteFileException(const QString &fileName, const QString &errorString)
        : FileException(fileName, errorString)
    {
    }

    void raise() const override { throw *this; }
    WriteFileException *clone() const override { return new WriteFileException(*this); }
};
