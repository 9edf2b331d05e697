#pragma once

// The JSON values that the wire types are read from and written to.
//
// Qt's QJsonValue stores 2.0 as the integer 2 and -0.0 as 0, so it cannot
// tell an integer from a floating number. The wire rules need that
// distinction (an integer property refuses 2.5 and 2.0, a free-form value
// keeps the kind it was read in), so the reader here keeps the kind that the
// number's text has. It also bounds nesting, so a deep document fails cleanly.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

class QJsonValue;

namespace wenlo::Wire {

class Hasher;

class JsonValue;

class JsonArray
{
public:
    JsonArray() = default;
    JsonArray(std::initializer_list<JsonValue> values);

    qsizetype size() const;
    bool isEmpty() const;
    const JsonValue &at(qsizetype index) const;
    void append(JsonValue value);
    void reserve(qsizetype size);

    std::vector<JsonValue>::const_iterator begin() const;
    std::vector<JsonValue>::const_iterator end() const;

private:
    std::vector<JsonValue> m_items;
};

// Keys in the order they were read or inserted; a key occurs once (a
// repeated key in a document keeps its last value).
class JsonObject
{
public:
    using Member = std::pair<QString, JsonValue>;

    JsonObject() = default;
    JsonObject(std::initializer_list<Member> members);

    qsizetype size() const;
    bool isEmpty() const;
    const JsonValue *find(QStringView key) const;
    // The same, starting where the previous look-up with this hint ended:
    // records ask for their keys in about the order in which documents
    // hold them.
    const JsonValue *find(QStringView key, size_t &hint) const;
    bool contains(QStringView key) const { return find(key) != nullptr; }
    // Replaces the value of a key that is already there.
    void insert(QString key, JsonValue value);
    // For keys known to be new: no look-up.
    void appendNew(QString key, JsonValue value);
    void reserve(qsizetype size);
    // The members ordered by key, as the writer puts them out.
    std::vector<const Member *> sortedMembers() const;

    std::vector<Member>::const_iterator begin() const;
    std::vector<Member>::const_iterator end() const;

private:
    friend class JsonReader;
    std::vector<Member> m_members;
};

class JsonValue
{
public:
    enum class Kind { null, boolean, integer, floating, string, array, object };

    JsonValue() = default;
    JsonValue(std::nullptr_t) { }
    JsonValue(bool value) : m_value(value) { }
    JsonValue(int value) : m_value(qint64(value)) { }
    JsonValue(qint64 value) : m_value(value) { }
    JsonValue(double value) : m_value(value) { }
    JsonValue(QString value) : m_value(std::move(value)) { }
    JsonValue(const char16_t *value) : m_value(QString::fromUtf16(value)) { }
    JsonValue(JsonArray value) : m_value(std::move(value)) { }
    JsonValue(JsonObject value) : m_value(std::move(value)) { }

    Kind kind() const { return Kind(m_value.index()); }
    bool isNull() const { return kind() == Kind::null; }
    bool isBool() const { return kind() == Kind::boolean; }
    bool isInteger() const { return kind() == Kind::integer; }
    bool isFloating() const { return kind() == Kind::floating; }
    bool isNumber() const { return isInteger() || isFloating(); }
    bool isString() const { return kind() == Kind::string; }
    bool isArray() const { return kind() == Kind::array; }
    bool isObject() const { return kind() == Kind::object; }

    // Each accessor expects its kind; check first.
    bool toBool() const { return std::get<bool>(m_value); }
    qint64 toInteger() const { return std::get<qint64>(m_value); }
    // An integer or a floating number as a double.
    double toDouble() const;
    const QString &toString() const { return std::get<QString>(m_value); }
    const JsonArray &toArray() const { return std::get<JsonArray>(m_value); }
    const JsonObject &toObject() const { return std::get<JsonObject>(m_value); }

    // "a string", "a number", ...: for decoding errors.
    QString kindDescription() const;

    // Qt's form, for code that hands values to Qt (the integer/floating
    // distinction is lost there).
    QJsonValue toQJsonValue() const;

private:
    std::variant<std::monostate, bool, qint64, double, QString, JsonArray, JsonObject> m_value;
};

// Defined here, where JsonValue is complete.
inline qsizetype JsonArray::size() const { return qsizetype(m_items.size()); }
inline bool JsonArray::isEmpty() const { return m_items.empty(); }
inline qsizetype JsonObject::size() const { return qsizetype(m_members.size()); }
inline bool JsonObject::isEmpty() const { return m_members.empty(); }
inline const JsonValue &JsonArray::at(qsizetype index) const { return m_items[size_t(index)]; }
inline void JsonArray::reserve(qsizetype size) { m_items.reserve(size_t(size)); }
inline std::vector<JsonValue>::const_iterator JsonArray::begin() const { return m_items.cbegin(); }
inline std::vector<JsonValue>::const_iterator JsonArray::end() const { return m_items.cend(); }
inline void JsonObject::reserve(qsizetype size) { m_members.reserve(size_t(size)); }
inline std::vector<JsonObject::Member>::const_iterator JsonObject::begin() const { return m_members.cbegin(); }
inline std::vector<JsonObject::Member>::const_iterator JsonObject::end() const { return m_members.cend(); }

// Free-form JSON: same kind and equal content; an integer never equals a
// floating number; objects compare regardless of key order. The hash agrees.
bool operator==(const JsonValue &a, const JsonValue &b);
bool operator==(const JsonArray &a, const JsonArray &b);
bool operator==(const JsonObject &a, const JsonObject &b);
// An object feeds its keys in sorted order, each followed by its value; every
// value feeds its kind first, so 2 and 2.0 feed differently.
void hashJson(Hasher &hasher, const JsonValue &value);
void hashJson(Hasher &hasher, const JsonObject &object);

enum class JsonFormat { compact, indented };

// Keys are written sorted; texts as UTF-8. A floating number that is whole
// keeps a ".0" so that it reads back as a floating number; a non-finite one,
// which JSON cannot hold, is written as null.
QByteArray writeJson(const JsonValue &value, JsonFormat format = JsonFormat::compact);

// Nesting deeper than this fails reading and decoding alike. Real payloads
// nest a few levels; recursive ones (metric definitions, mappings) a few
// dozen at most.
inline constexpr int maxJsonDepth = 128;

// Throws DecodingError (data corrupted) for text that is not one JSON value
// in UTF-8, or that nests deeper than maxJsonDepth.
JsonValue readJson(QByteArrayView bytes);

} // namespace wenlo::Wire
