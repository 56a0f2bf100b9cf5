#pragma once

#include <QString>

namespace Mac {

// A network service with a MAC mode of its own, switched by a directive
// "<directive> on|off" in its configuration file. The subclasses name the
// file, the directive and the systemd unit.
class Service
{
public:
    explicit Service(const QString &name);
    virtual ~Service();

    Service(const Service &) = delete;
    Service &operator=(const Service &) = delete;

    // Display name and registry key.
    virtual QString name() const;
    // The last read or write of the configuration failed.
    virtual bool hasError() const;
    virtual QString errorString() const;
    // The text shown for a service without error.
    virtual QString description() const;
    // Writes the mode and restarts the service when it runs. A failed write
    // leaves hasError() set and the service is not restarted.
    virtual void setMacEnabled(bool on) = 0;
    virtual bool isMacEnabled() = 0;
    virtual void clearError();
    // Sets every "<directive> on|off" line, also commented-out ones, to the
    // mode, or adds the line when there is none. The whole new text replaces
    // the file through FileRewriter, so a failed write leaves it untouched.
    virtual bool writeMode(const QString &path, const QString &directive, bool on);
    // The mode of the first uncommented directive line; off without one.
    virtual bool readMode(const QString &path, const QString &directive);

protected:
    // writeMode() with path mapped into the system root, then a restart of
    // the unit when it runs and the write succeeded.
    void switchMode(const QString &path, const QString &directive, const QString &unit, bool on);

private:
    void setError(const QString &text);

    QString m_name;
    bool m_hasError = false;
    QString m_errorString;
};

} // namespace Mac
