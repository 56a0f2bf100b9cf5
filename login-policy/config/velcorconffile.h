#pragma once

#include <QList>
#include <QObject>
#include <QString>

// Reads and rewrites the local login policy, the `login_local` setting of
// the security subsystem's configuration file /etc/velcor/velcor.conf.
//
// Every other line of the file is kept byte for byte, whatever its encoding.
// Failures are returned as data (OperationResult::errors); no file exception
// leaves this class. The class holds no state and has no instances: it is a
// QObject only so that its messages are translated in its own context.
class VelcorConfFile : public QObject
{
    Q_OBJECT
public:
    enum LoginMode {
        NotDefined = 0,     // the file holds no login_local setting
        AllowedToAll = 1,   // "all"
        AllowedToAdmin = 2, // "admin": members of the administrators' group
        ForbiddenToAll = 3  // "no"
    };
    Q_ENUM(LoginMode)

    // One failure: a translated message naming the file, and the device's
    // error text (empty where there is none).
    class Error
    {
    public:
        Error() = default;
        Error(const QString &message, const QString &details)
            : message(message)
            , details(details)
        {
        }
        Error(const Error &) = default;
        Error &operator=(const Error &) = default;
        virtual ~Error() = default;

        QString message;
        QString details;
    };

    // The outcome of one read or write. For a read, value is the mode found
    // (NotDefined when the read failed or found no setting); for a write, the
    // mode that was to be written. No errors means success.
    class OperationResult
    {
    public:
        explicit OperationResult(int value = NotDefined)
            : value(value)
        {
        }
        OperationResult(const OperationResult &) = default;
        OperationResult &operator=(const OperationResult &) = default;
        virtual ~OperationResult() = default;

        int value;
        QList<Error> errors;
    };

    VelcorConfFile() = delete;

    // The configuration file as it is found under the system root.
    static QString fileName();

    static OperationResult readLoginLocal();
    // Replaces the first plain login_local line in place, comments out every
    // other one, and appends the setting when no line could be replaced.
    // The file is never created.
    static OperationResult writeLoginLocal(int mode);

    // The file text of a mode: "admin", "no", and "all" for anything else.
    static QString valueName(int mode);

private:
    // These throw the exceptions of velcorconffileexceptions.h.
    static int readValue(const QString &fileName);
    static void writeValue(const QString &fileName, int mode);

    template<typename Work> static QList<Error> fileErrors(Work &&work);
};
