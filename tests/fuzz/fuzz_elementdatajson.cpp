// The scripting interface's JSON to element data path: any text is either
// refused with a reason or gives element data whose JSON form reads back to
// the same JSON form.

#include "elementdata.h"
#include "elementdatajson.h"
#include "serviceinfo.h"
#include "velcorlocallogindata.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A static's initializer runs once per process, so the types are registered on the first input
    // and not again for later ones.
    static const bool registered = [] {
        Mac::ServiceInfo::registerTypes();
        VelcorLocalLoginData::registerJsonForm();
        return true;
    }();
    (void)registered;

    // fromRawData() wraps the fuzzer's bytes without copying them, which is fine as they outlive
    // this call. Text that does not parse gives a null document, so it leaves at the isObject()
    // check too.
    const QJsonDocument document
        = QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    if (!document.isObject())
        return 0;
    QString error;
    const std::unique_ptr<ElementData> element(ElementDataJson::fromJson(document.object(), &error));
    if (!element) {
        if (error.isEmpty()) {
            std::fputs("refused without a reason\n", stderr);
            std::abort();
        }
        return 0;
    }
    // The comparison starts from this form and not from the input, since accepted input need not
    // be written the way toJson() writes it.
    const QJsonObject first = ElementDataJson::toJson(*element);
    QString again;
    const std::unique_ptr<ElementData> copy(ElementDataJson::fromJson(first, &again));
    if (!copy) {
        std::fprintf(stderr, "its own JSON form is refused: %s\n%s\n", qPrintable(again),
                     QJsonDocument(first).toJson().constData());
        std::abort();
    }
    const QJsonObject second = ElementDataJson::toJson(*copy);
    // QJsonObject compares keys and values, so the order of members in the text plays no part.
    if (first != second) {
        std::fprintf(stderr, "the JSON form changes when read back:\n%s\n%s\n",
                     QJsonDocument(first).toJson().constData(), QJsonDocument(second).toJson().constData());
        std::abort();
    }
    return 0;
}
