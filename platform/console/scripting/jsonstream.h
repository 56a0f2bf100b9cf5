#pragma once

#include "elementdatajson.h"
#include "jsonbuffer.h"
#include "jsondatalayout.h"
#include "nodejson.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QVariantMap>
#include <QVector>

#include <memory>
#include <vector>

class QTextStream;
class TreeNode;

// Writes a JSON document to a text stream as QJsonDocument::toJson() writes
// it indented, byte for byte, but without building the document first: the
// nodes of the tree are written one by one as they are reached, so a tree of
// 100,000 users never exists as one QJsonObject (nor as one QByteArray).
//
// A node stands in the document as the placeholder that node() returns;
// write() puts the node's NodeJson form, subtree included, in its place.
class JsonStream
{
public:
    JsonStream(QTextStream &out, const NodeJson::DataOverrides &readData);

    // A placeholder for node, valid for this stream. A node destroyed before
    // write() is written as null.
    QJsonObject node(TreeNode *node);

    // A placeholder for the rows of element data (ElementDataJson::Rows),
    // kept until forget() is given the data holding it; write() puts the
    // list of objects the rows stand for in its place.
    QJsonValue rows(const ElementDataJson::Rows &rows);
    // data with the rows of its placeholders as QJsonArrays.
    QJsonValue resolved(const QJsonValue &data) const;
    // Drops the rows of the placeholders in data.
    void forget(const QJsonValue &data);

    // Writes document and flushes the stream.
    void write(const QJsonObject &document);

private:
    // Whether an object of one member with a placeholder's key stands for
    // what the stream holds, or is only data (a value of element data,
    // which may come from outside).
    enum class Placeholders { Resolved, Written };

    void writeValue(const QJsonValue &value, int indent, Placeholders placeholders = Placeholders::Resolved);
    void writeObject(const QJsonObject &object, int indent, Placeholders placeholders = Placeholders::Resolved);
    void writeArray(const QJsonArray &array, int indent, Placeholders placeholders = Placeholders::Resolved);
    void writeNode(TreeNode *node, int indent);
    void writeData(const ElementData &data, int indent);
    void writeDataObject(const ElementData &data, int indent);
    const ElementDataJson::MembersWriter &membersWriter(const QString &kind);
    const JsonDataLayout &dataLayout(const QStringList &keys, int count, int indent);
    void writeKey(const QString &key, bool *first, int indent);
    void writeFixed(const ElementData &data, int which, bool *first, int indent);
    void writeProperties(const QVariantMap &properties, int indent);
    // The text between a node's values at one depth, made once for each
    // depth: each item of a list of 100,000 was written in some 25 pieces,
    // each checked for room.
    struct NodeHeads
    {
        QByteArray open;     // "{" and the caption's key
        QByteArray children; // the caption's end and the children's key
        QByteArray data;     // the end before and the data's key
        QByteArray name;
        QByteArray operations; // up to the digits
        QByteArray title;      // from the digits' end
        QByteArray type;
        QByteArray close;
    };
    const NodeHeads &nodeHeads(int indent);
    void writeChildren(TreeNode *node, int indent);
    void writeStrings(const QStringList &strings, int indent);
    void writeRows(const ElementDataJson::Rows &rows, int indent);
    void writeCell(const QVariant &value, int indent);
    void writeString(const QString &text);
    void writeScalar(const QJsonValue &value);
    void writeNumber(double number);
    void flushLines(bool all);

    QTextStream &m_out;
    const NodeJson::DataOverrides &m_readData;
    QVector<QPointer<TreeNode>> m_nodes;
    QVector<QStringList> m_lists;             // of the element data being written
    QHash<int, ElementDataJson::Rows> m_rows; // of the data read
    int m_nextRows = 0;
    // The row writer of the kind of the data written last, looked up anew
    // in each write() (a plug-in loaded in between may bring a kind).
    struct KindMembers
    {
        bool known = false;
        QString kind;
        ElementDataJson::MembersWriter writer;
    } m_kindMembers;
    ElementDataJson::Rows m_row; // the members of the data written last
    // Whether writeCell() writes the common types itself, looked up anew
    // in each write(): not when one of them is a registered property type.
    bool m_plainCells = false;
    // By depth, each apart: a deeper node's are made while a node's are used.
    std::vector<std::unique_ptr<NodeHeads>> m_nodeHeads;
    // The layouts of the data written last (few: one for each kind).
    std::vector<std::unique_ptr<JsonDataLayout>> m_layouts;
    // The JSON of the last few strings of static text written (a kind, a
    // node type, the empty name of every item), by their data: such text
    // never changes nor goes away, so the same data is the same text.
    struct StaticString
    {
        const void *data = nullptr;
        QByteArray json;
    };
    static constexpr int staticStringsKept = 4;
    StaticString m_staticStrings[staticStringsKept];
    int m_nextStaticString = 0;
    JsonBuffer m_buffer;
};
