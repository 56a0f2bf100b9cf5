#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>

// The members of element data's JSON form, when the data's kind gives its
// own members as a row, in the order JsonStream writes them: "kind", "name"
// and "properties" merged by key with the row's keys sorted, a row member
// of one of the three names taking that one's place. Each member comes with
// the text before its value (separator, indentation and key), so that a
// list of 100,000 nodes of one kind sorts and writes the keys once, not for
// every node.
class JsonDataLayout
{
public:
    // Where a member's value comes from: the data itself, or (0 and more)
    // the value of that index in the row.
    enum Source { Kind = -3, Name = -2, Properties = -1 };
    struct Member
    {
        int source;
        QByteArray head;
    };

    // For the first count keys of a row, in data written at level indent.
    JsonDataLayout(const QStringList &keys, int count, int indent);

    bool isFor(const QStringList &keys, int count, int indent) const;
    const QVector<Member> &members() const { return m_members; }

private:
    QStringList m_keys;
    int m_count;
    int m_indent;
    QVector<Member> m_members;
};
