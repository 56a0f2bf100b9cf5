// The login policy file's parser and rewrite: any contents are read without
// harm, a write followed by a read gives the mode written, and every line
// that is not a login_local setting keeps its bytes and its order. The
// first input byte picks the mode; the rest is the file.

#include "fuzzroot.h"

#include "velcorconffile.h"

#include <QByteArrayList>
#include <QRegularExpression>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzRoot::path();
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const QByteArray file = input.mid(1);
    const int mode = 1 + data[0] % 3; // all, admin, no
    FuzzRoot::write(QStringLiteral("/etc/velcor/velcor.conf"), file);

    VelcorConfFile::readLoginLocal();
    const VelcorConfFile::OperationResult written = VelcorConfFile::writeLoginLocal(mode);
    if (!written.errors.isEmpty())
        return 0;
    const VelcorConfFile::OperationResult read = VelcorConfFile::readLoginLocal();
    if (!read.errors.isEmpty() || read.value != mode)
        FuzzRoot::fail("reading back does not give the mode written", input);

    // Lines that do not mention the setting at all stay, in order.
    const QByteArray after = FuzzRoot::read(QStringLiteral("/etc/velcor/velcor.conf"));
    const QByteArrayList now = after.split('\n');
    int at = 0;
    for (const QByteArray &line : file.split('\n')) {
        if (line.contains("login_local") || line.isEmpty())
            continue;
        while (at < now.size() && now.at(at) != line)
            ++at;
        if (at == now.size())
            FuzzRoot::fail("a line that is no setting was changed, lost or moved", input);
        ++at;
    }
    return 0;
}
