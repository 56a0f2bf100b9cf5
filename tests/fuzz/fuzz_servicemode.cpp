// The services' MAC mode rewrite: for any file, switching the mode and
// reading it back gives the mode written, also after a second switch to
// the same mode. The first input byte picks the service and the
// mode; the rest is the configuration file.

#include "fuzzroot.h"

#include "apacheservice.h"
#include "cupsservice.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const QByteArray file = input.mid(1);
    const bool on = data[0] & 1;
    const bool cups = data[0] & 2;
    const QString path = FuzzRoot::path() + (cups ? QStringLiteral("/cupsd.conf") : QStringLiteral("/apache2.conf"));
    const QString directive = cups ? Mac::CupsService::directive() : Mac::ApacheService::directive();
    FuzzRoot::write(path.mid(FuzzRoot::path().size()), file);

    Mac::ApacheService service; // readMode and writeMode are the base's
    service.readMode(path, directive);
    if (!service.writeMode(path, directive, on))
        return 0;
    if (service.readMode(path, directive) != on)
        FuzzRoot::fail("reading back does not give the mode written", input);
    if (!service.writeMode(path, directive, on) || service.readMode(path, directive) != on)
        FuzzRoot::fail("a second write of the same mode does not read back", input);
    return 0;
}
