#pragma once

#include <QString>
#include <QVector>

// A node's translated caption with place markers, such as "User with
// personal audit: %1", filled in for each node of a list. It gives what
// QCoreApplication::translate(context, sourceText) followed by
// QString::arg() gives, but looks the translation up once per installed
// set of catalogs and splits it at its markers once: a list of 100,000
// nodes spent a sixth of its output translating and parsing the same text.
//
// The translation is kept in the application object's thread only, and
// dropped when the application's catalogs change (QEvent::LanguageChange);
// from another thread, or with no application object, every call looks it
// up again.
class CaptionTemplate
{
public:
    // sourceText must stay valid (a string literal).
    CaptionTemplate(const char *context, const char *sourceText);

    // As translate(context, sourceText).arg(a).
    QString arg(const QString &a) const;
    // As translate(context, sourceText).arg(a, b).
    QString arg(const QString &a, const QString &b) const;

    // The translation in use.
    QString text() const;

private:
    // The translation cut at its markers for a number of arguments: the
    // text pieces around the markers and the argument each marker takes.
    struct Parts
    {
        QString text;
        int arguments = 0;       // what the pieces were cut for; 0: not cut
        QVector<QString> pieces; // one more than markers
        int piecesSize = 0;
        QVector<int> markers;
        bool plain = false; // false: only QString::arg() gives the result
    };

    // The translation kept, cut for that many arguments (0: not cut), or
    // nullptr when none can be kept.
    const Parts *parts(int arguments) const;
    static void split(Parts *parts, int arguments);
    static QString fill(const Parts &parts, const QString *arguments);

    const char *m_context;
    const char *m_sourceText;
    mutable Parts m_parts;
    mutable quint64 m_generation = 0;
};
