#pragma once

#include "framework_export.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// A line handler for a system configuration file: one regular expression
// (QRegExp syntax) that the readers apply to each line of the file.
//
// The expression is matched with QRegularExpression (PCRE2, Unicode
// properties on, so that \s, \S and \d mean QChar's space and digit as in
// QRegExp). It reads QRegExp's syntax of character classes, \s \S \d \w,
// groups, (?:...), alternation and greedy quantifiers the same way, and
// matches several times faster than QRegExp's engine (a 100,000-line fstab
// in a tenth of the time); QRegExp's wildcard syntaxes and minimal
// matching are not offered.
//
// A line is handed to handleRegExp() when the pattern matches it from its
// first non-blank character on, so a match that only starts further in (a
// later field of a line that the pattern is not meant for) does not count.
// Comment lines (first non-blank character '#') are never handed over and a
// rewrite keeps them as they are. Lines are decoded in the locale's 8-bit
// encoding for matching; a handler that replaces a line writes its new bytes.
// The expression's own syntax is PCRE2's with the Unicode properties on; a
// line of ASCII only is matched without them (the same result, faster).
class TESK_FRAMEWORK_EXPORT RegExpHandler
{
    Q_DECLARE_TR_FUNCTIONS(RegExpHandler)
public:
    explicit RegExpHandler(const QString &pattern);
    virtual ~RegExpHandler();

    RegExpHandler(const RegExpHandler &) = delete;
    RegExpHandler &operator=(const RegExpHandler &) = delete;

    // The handler's expression, as given.
    QString pattern() const { return m_pattern; }
    // Capture n of the line being handled (numbered as in the expression).
    QString cap(int n) const;
    // The same without a copy: valid while the line is being handled.
    QStringView capView(int n) const;

    // Called for each line the pattern matched. line holds the line's bytes
    // without its line feed; a rewrite writes back what the handler leaves
    // in it. Returning false stops the walk: the read or rewrite then fails
    // and a rewrite leaves the file untouched.
    virtual bool handleRegExp(QByteArray *line) = 0;
    // Asked after the last line for text to append to a rewritten file
    // (whole lines, each ending in a line feed); true when text holds some.
    // The base appends nothing.
    virtual bool finalHandleRegExp(QByteArray *text);

    // A handler's own answer for a line, in place of the pattern's.
    enum class QuickMatch { Unknown, NoMatch, Match };
    // Where a capture lies in the line: its first byte and its length; a
    // capture that took no part in the match has start -1.
    struct Span
    {
        int start = -1;
        int length = 0;
    };
    using Spans = QVarLengthArray<Span, 8>;
    // A handler whose pattern is simple may answer for a line itself, at a
    // fraction of a match's cost: NoMatch for a line the pattern does not
    // match, Match with (*spans)[n] for capture n ([0] the whole match)
    // exactly as the pattern captures them, Unknown to leave the line to the
    // pattern (the base, for every line). Asked only for lines of ASCII (in
    // a locale whose encoding reads ASCII as ASCII) that are no comments.
    virtual QuickMatch quickMatch(const QByteArray &line, Spans *spans) const;

    // Passes the lines of the system file path (mapped into the system root)
    // to handler. False when the file could not be read, with a line naming
    // the file and the reason appended to *errorText.
    static bool readSystemConfigureFile(const QString &path, RegExpHandler *handler, QString *errorText);
    // Feeds the lines the same way and writes the file back with the lines
    // the handler replaced and the text of finalHandleRegExp(). Every other
    // byte stays as it was; the file keeps its owner, group and mode, and a
    // failed write leaves it byte for byte (the project's file rewrite
    // helper). A missing file is never created. Writers of the same file are
    // serialised by a lock on "<file>.lock", so the read and the write are
    // one step against other writers. With keepUnchanged, a file whose
    // contents would not change is not written at all. False when reading or
    // writing failed, with the reason appended to *errorText.
    static bool rewriteSystemConfigureFile(const QString &path, RegExpHandler *handler, QString *errorText,
                                           bool keepUnchanged);

private:
    // Whether the pattern matches text from its first non-blank character;
    // ascii: text holds ASCII only.
    bool matches(const QString &text, bool ascii);
    // Walks the lines of content; with rewritten, collects the new contents.
    // False when the handler stopped the walk.
    bool handleLines(const QByteArray &content, QByteArray *rewritten);

    QString m_pattern;
    // The expression behind the line's leading blanks, anchored at the
    // line's start: one start is tried instead of every position of a line
    // that does not match.
    QRegularExpression m_anchored;
    // The same without Unicode properties, for lines of ASCII only: there
    // \s, \S, \d and \w mean the same either way, and the compiled match
    // tests a character itself instead of looking its properties up.
    QRegularExpression m_anchoredAscii;
    QRegularExpressionMatch m_match;
    // The captures of a quick match (m_quick), in m_text, the decoded line.
    bool m_quick = false;
    Spans m_spans;
    QString m_text;
};
