#include "swapwiperreaderregexphandler.h"

#include "cleanmemoryelementdata.h"

#include <QRegularExpression>
#include <QStringList>

const QString SwapwiperReaderRegExpHandler::pattern = QStringLiteral("(\\S+)\\s*=\\s*(\\S+.*)");

SwapwiperReaderRegExpHandler::SwapwiperReaderRegExpHandler(CleanMemoryElementData *data)
    : RegExpHandler(pattern)
    , m_data(data)
{
}

bool SwapwiperReaderRegExpHandler::readsEnabled(const QString &value)
{
    // A file saved with CRLF line ends, or a blank after the value, still
    // says Y: read as N, the next save would switch the wiper off.
    return value.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

QSet<QString> SwapwiperReaderRegExpHandler::readsIgnored(const QString &value)
{
    QString names = value;
    names.remove(QLatin1Char('"'));
    const QStringList parts = names.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return QSet<QString>(parts.cbegin(), parts.cend());
}

bool SwapwiperReaderRegExpHandler::handleRegExp(QByteArray *)
{
    const QString key = cap(1);
    if (key == QLatin1String("ENABLED"))
        m_data->swapCleanupEnabled = readsEnabled(cap(2));
    else if (key == QLatin1String("IGNORE"))
        m_data->ignoredSwaps.unite(readsIgnored(cap(2)));
    return true;
}
