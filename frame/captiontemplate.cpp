#include "captiontemplate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>

#include <algorithm>

namespace {

// Counts the changes of the application's catalogs: installing or removing
// a translator sends the application object a QEvent::LanguageChange.
class LanguageWatch : public QObject
{
public:
    explicit LanguageWatch(QCoreApplication *application)
        : QObject(application)
    {
        application->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange && watched == parent())
            ++generation;
        return false;
    }

    static quint64 generation;
};

quint64 LanguageWatch::generation = 0;

// The catalogs' generation, counted from 1, or 0 when a translation cannot
// be kept here (no application object, or another thread than its own).
quint64 catalogGeneration()
{
    static QPointer<LanguageWatch> watch;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return 0;
    if (!watch || watch->parent() != application) {
        // A new application object: what was kept came from another one.
        watch = new LanguageWatch(application);
        ++LanguageWatch::generation;
    }
    return LanguageWatch::generation;
}

} // namespace

CaptionTemplate::CaptionTemplate(const char *context, const char *sourceText)
    : m_context(context)
    , m_sourceText(sourceText)
{
}

QString CaptionTemplate::text() const
{
    const Parts *kept = parts(0);
    return kept ? kept->text : QCoreApplication::translate(m_context, m_sourceText);
}

QString CaptionTemplate::arg(const QString &a) const
{
    const Parts *kept = parts(1);
    if (!kept || !kept->plain)
        return (kept ? kept->text : QCoreApplication::translate(m_context, m_sourceText)).arg(a);
    return fill(*kept, &a);
}

QString CaptionTemplate::arg(const QString &a, const QString &b) const
{
    const Parts *kept = parts(2);
    if (!kept || !kept->plain)
        return (kept ? kept->text : QCoreApplication::translate(m_context, m_sourceText)).arg(a, b);
    const QString arguments[] = {a, b};
    return fill(*kept, arguments);
}

const CaptionTemplate::Parts *CaptionTemplate::parts(int arguments) const
{
    const quint64 generation = catalogGeneration();
    if (generation == 0)
        return nullptr;
    if (generation != m_generation) {
        m_parts = Parts();
        m_parts.text = QCoreApplication::translate(m_context, m_sourceText);
        m_generation = generation;
    }
    if (arguments != 0 && m_parts.arguments != arguments)
        split(&m_parts, arguments);
    return &m_parts;
}

QString CaptionTemplate::fill(const Parts &parts, const QString *arguments)
{
    int size = parts.piecesSize;
    for (const int marker : parts.markers)
        size += arguments[marker].size();
    QString result(size, Qt::Uninitialized);
    QChar *out = result.data();
    const auto put = [&out](const QString &text) {
        std::copy(text.constData(), text.constData() + text.size(), out);
        out += text.size();
    };
    for (int i = 0; i < parts.markers.size(); ++i) {
        put(parts.pieces.at(i));
        put(arguments[parts.markers.at(i)]);
    }
    put(parts.pieces.constLast());
    return result;
}

void CaptionTemplate::split(Parts *parts, int arguments)
{
    // Plain when every '%' starts a one-digit marker %1 to %<arguments>
    // and each of these occurs: then both forms of QString::arg() put the
    // arguments in place of the markers, and nothing else changes. Any
    // other text (%L1, %10, a lone '%', a missing marker) goes to arg().
    parts->arguments = arguments;
    parts->pieces.clear();
    parts->piecesSize = 0;
    parts->markers.clear();
    parts->plain = false;
    const QString &text = parts->text;
    QVector<bool> seen(arguments, false);
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('%'))
            continue;
        const ushort marker = i + 1 < text.size() ? text.at(i + 1).unicode() : 0;
        const int digit = marker >= '1' && marker <= '9' ? marker - '0' : 0;
        if (digit < 1 || digit > arguments || (i + 2 < text.size() && text.at(i + 2).digitValue() != -1))
            return;
        parts->pieces.append(text.mid(start, i - start));
        parts->markers.append(digit - 1);
        seen[digit - 1] = true;
        start = i + 2;
        ++i;
    }
    parts->pieces.append(text.mid(start));
    for (const QString &piece : qAsConst(parts->pieces))
        parts->piecesSize += piece.size();
    parts->plain = !seen.contains(false);
}
