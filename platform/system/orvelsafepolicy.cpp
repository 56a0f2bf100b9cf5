#include "orvelsafepolicy.h"

#include "sysroot.h"
#include "systemroot.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(SYS_openat2) && defined(__has_include)
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#define TESK_HAVE_OPENAT2 1
#endif
#endif

namespace {

// A descriptor closed when it goes.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

enum class Opened { Yes, No, Unknown };

// Up to size bytes of the file at absolute inside the system root, opened
// by the kernel inside the root (RESOLVE_IN_ROOT, the resolution of
// SystemRoot::path()) without making the file's path first: the user label
// page asks after every read, and an export reads the label of every user.
// Unknown where the kernel cannot do that (no root set, no openat2): the
// caller opens SystemRoot::path() then.
Opened readInRoot(const char *absolute, qint64 size, QByteArray *bytes)
{
#ifdef TESK_HAVE_OPENAT2
    const char *root = tesk_sysroot();
    if (!root[0] || std::strcmp(root, "/") == 0)
        return Opened::Unknown;
    const Descriptor rootFd(::open(root, O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (rootFd.get() < 0)
        return Opened::No;
    struct open_how how;
    std::memset(&how, 0, sizeof how);
    how.flags = O_RDONLY | O_CLOEXEC;
    how.resolve = RESOLVE_IN_ROOT | RESOLVE_NO_MAGICLINKS;
    const Descriptor fd(int(::syscall(SYS_openat2, rootFd.get(), absolute, &how, sizeof how)));
    if (fd.get() < 0)
        return errno == ENOSYS || errno == EPERM ? Opened::Unknown : Opened::No;
    bytes->resize(int(size));
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd.get(), bytes->data() + got, size_t(size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    bytes->resize(int(got));
    return Opened::Yes;
#else
    (void)absolute;
    (void)size;
    (void)bytes;
    return Opened::Unknown;
#endif
}

struct Feature
{
    const char *name;
    const char *runningStateFile;
};

// The running state of each feature; the files are written by the control
// programs of the sample system (orvel-mac-control reboot) or by hand.
constexpr Feature features[] = {
    {"orvel-mac-control", "/var/lib/orvel/mac-running"},
    {"orvel-mic-control", "/var/lib/orvel/mic-running"},
};

} // namespace

bool OrvelSafepolicy::isEnabled(const QString &name)
{
    for (const Feature &feature : features) {
        if (name != QLatin1String(feature.name))
            continue;
        // A state is one short word; more than 64 bytes is not a state.
        QByteArray text;
        const Opened opened = readInRoot(feature.runningStateFile, 65, &text);
        if (opened == Opened::No)
            return false;
        if (opened == Opened::Unknown) {
            QFile file(SystemRoot::path(QString::fromLatin1(feature.runningStateFile)));
            if (!file.open(QIODevice::ReadOnly))
                return false;
            text = file.read(65);
        }
        return text.size() <= 64 && text.trimmed() == "on";
    }
    return false;
}
