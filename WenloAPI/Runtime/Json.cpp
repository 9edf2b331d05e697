/*
 * Stores JSON as a tree of values and converts it to and from bytes, to Qt's JSON types and into
 * hash input. Reading is recursive descent over one byte range with a single moving cursor, and
 * the first problem throws DecodingError with an empty coding path. Writing walks the tree and
 * appends to one buffer. Objects keep their members in a plain vector; writing and hashing visit
 * them sorted by key and equality looks them up by key, so member order affects none of the three.
 */
#include "Json.h"

#include "DecodingError.h"
#include "Hasher.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace wenlo::Wire {

JsonArray::JsonArray(std::initializer_list<JsonValue> values) : m_items(values) { }

void JsonArray::append(JsonValue value)
{
    m_items.push_back(std::move(value));
}

// Goes through insert(), so a key listed twice keeps its last value at its first position.
JsonObject::JsonObject(std::initializer_list<Member> members)
{
    for (const Member &member : members)
        insert(member.first, member.second);
}

const JsonValue *JsonObject::find(QStringView key) const
{
    size_t hint = 0;
    return find(key, hint);
}

// Searches circularly from the hint: with 4 members and hint 3 it tries 3, 0, 1, 2. A hit leaves
// the hint one past the match, so a caller asking for keys in stored order needs one comparison
// per key. A miss leaves the hint alone.
const JsonValue *JsonObject::find(QStringView key, size_t &hint) const
{
    const size_t count = m_members.size();
    for (size_t step = 0; step < count; ++step) {
        // A hint equal to count, left by a hit on the last member, wraps to 0 here. An empty
        // object never gets this far, so there is no division by zero.
        const size_t index = (hint + step) % count;
        if (m_members[index].first == key) {
            hint = index + 1;
            return &m_members[index].second;
        }
    }
    return nullptr;
}

// Keeps keys unique by scanning all members first; a replaced value stays at the old position.
// Filling an object of n members this way costs about n²/2 comparisons.
void JsonObject::insert(QString key, JsonValue value)
{
    for (Member &member : m_members) {
        if (member.first == key) {
            member.second = std::move(value);
            return;
        }
    }
    appendNew(std::move(key), std::move(value));
}

// Skips the search that insert() does, so the caller must know that the key is not there yet. A
// duplicate would break operator==, which relies on unique keys.
void JsonObject::appendNew(QString key, JsonValue value)
{
    m_members.emplace_back(std::move(key), std::move(value));
}

// The pointers lead into m_members and dangle once the object is changed or destroyed. Sorting
// pointers leaves the stored order as it is and copies no values.
std::vector<const JsonObject::Member *> JsonObject::sortedMembers() const
{
    std::vector<const Member *> sorted;
    sorted.reserve(m_members.size());
    for (const Member &member : m_members)
        sorted.push_back(&member);
    std::sort(sorted.begin(), sorted.end(),
              [](const Member *a, const Member *b) { return a->first < b->first; });
    return sorted;
}

// Integers beyond 2^53 in magnitude may be rounded. A value that is neither integer nor floating
// makes std::get throw.
double JsonValue::toDouble() const
{
    return isInteger() ? double(toInteger()) : std::get<double>(m_value);
}

QString JsonValue::kindDescription() const
{
    switch (kind()) {
    case Kind::null:
        return QStringLiteral("null");
    case Kind::boolean:
        return QStringLiteral("a boolean");
    case Kind::integer:
    case Kind::floating:
        return QStringLiteral("a number");
    case Kind::string:
        return QStringLiteral("a string");
    case Kind::array:
        return QStringLiteral("an array");
    case Kind::object:
        return QStringLiteral("an object");
    }
    return {};
}

// Converts the whole tree recursively. Integers are passed on as integers rather than through
// double, which would round large ones; QJsonObject orders by key, so member order is not carried
// over.
QJsonValue JsonValue::toQJsonValue() const
{
    switch (kind()) {
    case Kind::null:
        return QJsonValue(QJsonValue::Null);
    case Kind::boolean:
        return toBool();
    case Kind::integer:
        return toInteger();
    case Kind::floating:
        return std::get<double>(m_value);
    case Kind::string:
        return toString();
    case Kind::array: {
        QJsonArray array;
        for (const JsonValue &item : toArray())
            array.append(item.toQJsonValue());
        return array;
    }
    case Kind::object: {
        QJsonObject object;
        for (const auto &[key, value] : toObject())
            object.insert(key, value.toQJsonValue());
        return object;
    }
    }
    return {};
}

bool operator==(const JsonArray &a, const JsonArray &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// With equal sizes and unique keys, finding each key of one side in the other is enough. Keys must
// match exactly, whereas string values compare through textEqual().
bool operator==(const JsonObject &a, const JsonObject &b)
{
    if (a.size() != b.size())
        return false;
    for (const auto &[key, value] : a) {
        const JsonValue *other = b.find(key);
        if (!other || !(*other == value))
            return false;
    }
    return true;
}

bool operator==(const JsonValue &a, const JsonValue &b)
{
    // Integer and floating are different kinds, so 1 and 1.0 are not equal. hashJson() feeds the
    // kind as well, which keeps the two in step.
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case JsonValue::Kind::null:
        return true;
    case JsonValue::Kind::boolean:
        return a.toBool() == b.toBool();
    case JsonValue::Kind::integer:
        return a.toInteger() == b.toInteger();
    case JsonValue::Kind::floating:
        return a.toDouble() == b.toDouble();
    case JsonValue::Kind::string:
        return textEqual(a.toString(), b.toString());
    case JsonValue::Kind::array:
        return a.toArray() == b.toArray();
    case JsonValue::Kind::object:
        return a.toObject() == b.toObject();
    }
    return false;
}

// Sorted order makes equal objects feed the same sequence however they were filled. The count goes
// first to mark where the members end, so that nested objects do not run into what follows them.
void hashJson(Hasher &hasher, const JsonObject &object)
{
    hasher.feed(qint64(object.size()));
    for (const JsonObject::Member *member : object.sortedMembers()) {
        hasher.feed(member->first);
        hashJson(hasher, member->second);
    }
}

void hashJson(Hasher &hasher, const JsonValue &value)
{
    // Separates values whose content feeds alike: an empty array and an empty object both feed
    // just a zero count after this byte.
    hasher.feedByte(quint8(value.kind()));
    switch (value.kind()) {
    case JsonValue::Kind::null:
        break;
    case JsonValue::Kind::boolean:
        hasher.feed(value.toBool());
        break;
    case JsonValue::Kind::integer:
        hasher.feed(value.toInteger());
        break;
    case JsonValue::Kind::floating:
        hasher.feed(value.toDouble());
        break;
    case JsonValue::Kind::string:
        hasher.feed(value.toString());
        break;
    case JsonValue::Kind::array:
        hasher.feed(qint64(value.toArray().size()));
        for (const JsonValue &item : value.toArray())
            hashJson(hasher, item);
        break;
    case JsonValue::Kind::object:
        hashJson(hasher, value.toObject());
        break;
    }
}

// ---------------------------------------------------------------------------
// Writing

namespace {

// Serialises one value tree into m_out. The level passed down counts the open containers and
// matters for indentation alone.
class JsonWriter
{
public:
    explicit JsonWriter(JsonFormat format) : m_indented(format == JsonFormat::indented) { }

    // Moves the buffer out, so it is meant as the last call on a writer.
    QByteArray take() { return std::move(m_out); }

    void write(const JsonValue &value, int level)
    {
        switch (value.kind()) {
        case JsonValue::Kind::null:
            m_out += "null";
            break;
        case JsonValue::Kind::boolean:
            m_out += value.toBool() ? "true" : "false";
            break;
        case JsonValue::Kind::integer:
            writeInteger(value.toInteger());
            break;
        case JsonValue::Kind::floating:
            writeFloating(value.toDouble());
            break;
        case JsonValue::Kind::string:
            writeString(value.toString());
            break;
        case JsonValue::Kind::array:
            writeArray(value.toArray(), level);
            break;
        case JsonValue::Kind::object:
            writeObject(value.toObject(), level);
            break;
        }
    }

private:
    // Does nothing in the compact format, so callers need no check of their own. At level 2 it
    // writes a line break and four spaces.
    void newline(int level)
    {
        if (!m_indented)
            return;
        m_out += '\n';
        m_out.append(QByteArray(level * 2, ' '));
    }

    void writeInteger(qint64 value)
    {
        // The longest value, -9223372036854775808, takes 20 characters. to_chars adds no
        // terminator, so the length comes from the end pointer.
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        m_out.append(buffer, end - buffer);
    }

    void writeFloating(double value)
    {
        // JSON has no form for NaN or infinity; such a value reads back as null, not as a number.
        if (!std::isfinite(value)) {
            m_out += "null";
            return;
        }
        // This to_chars overload gives the shortest text that reads back as the same double, at
        // most 24 characters.
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        const QByteArrayView text(buffer, end - buffer);
        m_out += text;
        // Keeps the kind across a round trip: 3.0 comes out of to_chars as "3", which readNumber()
        // would take for an integer, so it is written "3.0". Text with an exponent, such as
        // "1e+30", already reads as floating.
        if (!text.contains('.') && !text.contains('e'))
            m_out += ".0";
    }

    void writeString(const QString &text)
    {
        m_out += '"';
        // A lone surrogate has no UTF-8 form: it is written as an escape, so
        // that it reads back as it was.
        qsizetype run = 0;
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            const QChar c = text.at(i);
            if (!c.isSurrogate())
                continue;
            // The bound is tested before the next unit is read, since a high surrogate can be the
            // last one. Skipping both halves keeps the low one from being taken for a lone
            // surrogate.
            if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
                ++i;
                continue;
            }
            writeUtf8(QStringView(text).sliced(run, i - run));
            writeEscape(c.unicode());
            run = i + 1;
        }
        writeUtf8(QStringView(text).sliced(run));
        m_out += '"';
    }

    void writeEscape(char16_t unit)
    {
        static const char hex[] = "0123456789abcdef";
        m_out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            m_out += hex[(unit >> shift) & 0xf];
    }

    // Expects text without lone surrogates, which writeString() has cut out. Working on single
    // bytes is sound because every byte of a multi-byte UTF-8 sequence is 0x80 or above and so
    // matches none of the escapes.
    void writeUtf8(QStringView text)
    {
        for (char c : text.toUtf8()) {
            switch (c) {
            case '"':
                m_out += "\\\"";
                break;
            case '\\':
                m_out += "\\\\";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\r':
                m_out += "\\r";
                break;
            case '\t':
                m_out += "\\t";
                break;
            case '\b':
                m_out += "\\b";
                break;
            case '\f':
                m_out += "\\f";
                break;
            default:
                // Without the cast, bytes from 0x80 up would be negative where char is signed,
                // pass this test and be escaped one by one.
                if (static_cast<unsigned char>(c) < 0x20)
                    writeEscape(char16_t(static_cast<unsigned char>(c)));
                else
                    m_out += c;
            }
        }
    }

    void writeArray(const JsonArray &array, int level)
    {
        m_out += '[';
        bool first = true;
        for (const JsonValue &item : array) {
            if (!first)
                m_out += ',';
            first = false;
            newline(level + 1);
            write(item, level + 1);
        }
        // Puts the closing bracket on its own line at the parent's indentation; an empty array
        // stays "[]".
        if (!array.isEmpty())
            newline(level);
        m_out += ']';
    }

    void writeObject(const JsonObject &object, int level)
    {
        m_out += '{';
        bool first = true;
        // Sorting makes the output the same for equal sets of members, whatever order they were
        // added in.
        for (const JsonObject::Member *member : object.sortedMembers()) {
            if (!first)
                m_out += ',';
            first = false;
            newline(level + 1);
            writeString(member->first);
            m_out += m_indented ? ": " : ":";
            write(member->second, level + 1);
        }
        if (!object.isEmpty())
            newline(level);
        m_out += '}';
    }

    bool m_indented;
    QByteArray m_out;
};

} // namespace

QByteArray writeJson(const JsonValue &value, JsonFormat format)
{
    JsonWriter writer(format);
    writer.write(value, 0);
    return writer.take();
}

// ---------------------------------------------------------------------------
// Reading

class JsonReader
{
public:
    explicit JsonReader(QByteArrayView bytes)
        : m_begin(bytes.data()), m_pos(bytes.data()), m_end(bytes.data() + bytes.size())
    {
    }

    // Accepts a value of any kind at the top level, with white space around it. Anything after it
    // fails, so "1 2" is an error, as is empty input.
    JsonValue readDocument()
    {
        skipSpace();
        JsonValue value = readValue(0);
        skipSpace();
        if (m_pos != m_end)
            fail("unexpected text after the value");
        return value;
    }

private:
    // Never returns, so callers need no path after it. The position is a zero-based byte offset of
    // the cursor, which can already stand past the offending byte, as with a bad escape.
    [[noreturn]] void fail(const char *problem) const
    {
        throw DecodingError(DecodingError::Kind::dataCorrupted, {},
                            QStringLiteral("The given data was not valid JSON: %1 at byte %2.")
                                .arg(QLatin1StringView(problem))
                                .arg(m_pos - m_begin));
    }

    void skipSpace()
    {
        while (m_pos != m_end && (*m_pos == ' ' || *m_pos == '\n' || *m_pos == '\r' || *m_pos == '\t'))
            ++m_pos;
    }

    void expect(char c, const char *problem)
    {
        if (m_pos == m_end || *m_pos != c)
            fail(problem);
        ++m_pos;
    }

    void readLiteral(QByteArrayView word)
    {
        // The length test comes first, so the comparison cannot reach beyond the end. Text glued
        // to the word, as in "truex", is left for the caller to reject.
        if (m_end - m_pos < word.size() || QByteArrayView(m_pos, word.size()) != word)
            fail("unknown literal");
        m_pos += word.size();
    }

    // Expects the cursor on the first byte of the value, so callers skip white space before. depth
    // is the number of containers already open around it.
    JsonValue readValue(int depth)
    {
        if (m_pos == m_end)
            fail("unexpected end of data");
        switch (*m_pos) {
        case '{':
            return readObject(depth + 1);
        case '[':
            return readArray(depth + 1);
        case '"':
            return readString();
        case 't':
            readLiteral("true");
            return true;
        case 'f':
            readLiteral("false");
            return false;
        case 'n':
            readLiteral("null");
            return nullptr;
        default:
            // Takes every other byte, so a stray character is reported by readNumber() as
            // unexpected.
            return readNumber();
        }
    }

    // Bounds the recursion between readValue(), readArray() and readObject(), so deeply nested
    // input ends in an error instead of exhausting the stack. A depth equal to the limit still
    // passes.
    void checkDepth(int depth) const
    {
        if (depth > maxJsonDepth)
            fail("nesting too deep");
    }

    JsonValue readArray(int depth)
    {
        checkDepth(depth);
        ++m_pos;
        JsonArray array;
        skipSpace();
        // The empty array needs its own exit because the loop demands a value each time round. For
        // the same reason "[1,]" fails: after the comma, "]" is no value.
        if (m_pos != m_end && *m_pos == ']') {
            ++m_pos;
            return array;
        }
        while (true) {
            skipSpace();
            array.append(readValue(depth));
            skipSpace();
            if (m_pos != m_end && *m_pos == ',') {
                ++m_pos;
                continue;
            }
            expect(']', "expected ',' or ']'");
            return array;
        }
    }

    JsonValue readObject(int depth)
    {
        checkDepth(depth);
        ++m_pos;
        JsonObject object;
        skipSpace();
        if (m_pos != m_end && *m_pos == '}') {
            ++m_pos;
            return object;
        }
        while (true) {
            skipSpace();
            if (m_pos == m_end || *m_pos != '"')
                fail("expected a key");
            QString key = readText();
            skipSpace();
            expect(':', "expected ':'");
            skipSpace();
            // Appends without looking for the key, which keeps large objects from costing a scan
            // per member. Keys may repeat in the vector until dropRepeatedKeys() runs, so that
            // call has to precede the return.
            object.m_members.emplace_back(std::move(key), readValue(depth));
            skipSpace();
            if (m_pos != m_end && *m_pos == ',') {
                ++m_pos;
                continue;
            }
            expect('}', "expected ',' or '}'");
            dropRepeatedKeys(object.m_members);
            return object;
        }
    }

    // A key given twice keeps its last value, in the place where it last stood.
    static void dropRepeatedKeys(std::vector<JsonObject::Member> &members)
    {
        const size_t count = members.size();
        std::vector<bool> dropped(count, false);
        bool any = false;
        // Small objects compare every pair, at most 120 comparisons for 16 members, and need no
        // index vector or sort.
        if (count <= 16) {
            for (size_t i = 0; i < count; ++i)
                for (size_t j = i + 1; j < count && !dropped[i]; ++j)
                    if (members[i].first == members[j].first)
                        dropped[i] = any = true;
        } else {
            // Sorts positions, not members. The sort must be stable: a key at 2, 5 and 9 then
            // stays in that order, and dropping each entry whose successor has the same key leaves
            // only 9.
            std::vector<size_t> order(count);
            for (size_t i = 0; i < count; ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                return members[a].first < members[b].first;
            });
            for (size_t i = 0; i + 1 < count; ++i)
                if (members[order[i]].first == members[order[i + 1]].first)
                    dropped[order[i]] = any = true;
        }
        if (!any)
            return;
        // Closes the gaps in place. kept never passes i, so no unread member is overwritten: for
        // keys a, b, a the first is dropped, b moves to 0, the last a to 1, and the size becomes
        // 2.
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            if (dropped[i])
                continue;
            // A value moved onto itself would be left empty.
            if (kept != i)
                members[kept] = std::move(members[i]);
            ++kept;
        }
        members.resize(kept);
    }

    JsonValue readString() { return readText(); }

    // ascii must be true only if every byte in the range is below 0x80; there Latin-1 and UTF-8
    // agree, and the checked decoding can be skipped.
    QString decodeRun(const char *from, const char *to, bool ascii) const
    {
        if (ascii)
            return QString::fromLatin1(from, to - from);
        // Each run is decoded on its own, with no state carried over, and a leading byte order
        // mark is kept as a character of the text.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder(QByteArrayView(from, to - from));
        // Has meaning only after the QString exists, because the decoder's call operator returns a
        // lazy result that is converted on assignment.
        if (decoder.hasError())
            fail("text that is not UTF-8");
        return text;
    }

    int readHex4()
    {
        // One check covers all four reads in the loop. For "00e9" the value goes 0, 0, 14, and
        // then 14 * 16 + 9 = 233.
        if (m_end - m_pos < 4)
            fail("short \\u escape");
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_pos++;
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= c - '0';
            else if (c >= 'a' && c <= 'f')
                value |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                value |= c - 'A' + 10;
            else
                fail("bad \\u escape");
        }
        return value;
    }

    // Starts on the opening quote and ends just past the closing one. Bytes from run up to the
    // cursor are pending; they are decoded together when an escape or the closing quote ends the
    // run.
    QString readText()
    {
        ++m_pos; // the opening quote
        const char *run = m_pos;
        bool ascii = true;
        QString text;
        bool escaped = false;
        while (true) {
            if (m_pos == m_end)
                fail("unterminated text");
            const auto c = static_cast<unsigned char>(*m_pos);
            if (c == '"') {
                // Without escapes the text is a single run, returned directly instead of being
                // appended to an empty string.
                if (!escaped) {
                    QString whole = decodeRun(run, m_pos, ascii);
                    ++m_pos;
                    return whole;
                }
                text += decodeRun(run, m_pos, ascii);
                ++m_pos;
                return text;
            }
            // JSON allows these only as escapes, so a raw line break or tab inside a text is an
            // error.
            if (c < 0x20)
                fail("control character in text");
            if (c >= 0x80) {
                ascii = false;
                ++m_pos;
                continue;
            }
            if (c != '\\') {
                ++m_pos;
                continue;
            }
            // A UTF-8 sequence never holds a backslash byte, so cutting the
            // run here never splits a character.
            text += decodeRun(run, m_pos, ascii);
            escaped = true;
            // The flag describes one run, so non-ASCII text before an escape does not force the
            // slower decoding on what follows.
            ascii = true;
            ++m_pos;
            if (m_pos == m_end)
                fail("unterminated text");
            switch (*m_pos++) {
            case '"':
                text += u'"';
                break;
            case '\\':
                text += u'\\';
                break;
            case '/':
                text += u'/';
                break;
            case 'b':
                text += u'\b';
                break;
            case 'f':
                text += u'\f';
                break;
            case 'n':
                text += u'\n';
                break;
            case 'r':
                text += u'\r';
                break;
            case 't':
                text += u'\t';
                break;
            case 'u':
                text += QChar(char16_t(readHex4()));
                break;
            default:
                fail("bad escape");
            }
            run = m_pos;
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Walks the number's grammar first and converts afterwards, so from_chars sees only text
    // already known to be well formed.
    JsonValue readNumber()
    {
        const char *start = m_pos;
        if (m_pos != m_end && *m_pos == '-')
            ++m_pos;
        if (m_pos == m_end || !isDigit(*m_pos))
            fail("unexpected character");
        // A leading zero stands alone: "01" reads as 0 and leaves "1", which the caller rejects as
        // unexpected text.
        if (*m_pos == '0') {
            ++m_pos;
        } else {
            while (m_pos != m_end && isDigit(*m_pos))
                ++m_pos;
        }
        // Decided by spelling, not by value: "1" becomes an integer, while "1.0" and "1e0" become
        // floating.
        bool whole = true;
        if (m_pos != m_end && *m_pos == '.') {
            whole = false;
            ++m_pos;
            if (m_pos == m_end || !isDigit(*m_pos))
                fail("bad number");
            while (m_pos != m_end && isDigit(*m_pos))
                ++m_pos;
        }
        if (m_pos != m_end && (*m_pos == 'e' || *m_pos == 'E')) {
            whole = false;
            ++m_pos;
            if (m_pos != m_end && (*m_pos == '+' || *m_pos == '-'))
                ++m_pos;
            if (m_pos == m_end || !isDigit(*m_pos))
                fail("bad number");
            while (m_pos != m_end && isDigit(*m_pos))
                ++m_pos;
        }
        if (whole) {
            qint64 integer = 0;
            const auto result = std::from_chars(start, m_pos, integer);
            // Fails just for overflow here: 9223372036854775808, one above the largest qint64,
            // goes on to the conversion below.
            if (result.ec == std::errc() && result.ptr == m_pos)
                return integer;
            // Beyond 64 bits: a floating number, as the reader of the other
            // side would see it.
        }
        double floating = 0;
        const auto result = std::from_chars(start, m_pos, floating);
        // A magnitude that no double can hold, such as "1e400", is an error and does not become
        // infinity.
        if (result.ec != std::errc() || result.ptr != m_pos)
            fail("number out of range");
        return floating;
    }

    // m_begin stays fixed for error offsets, while m_pos moves forward up to m_end. The bytes need
    // not end in a null, so m_pos has to be compared with m_end before each read.
    const char *m_begin;
    const char *m_pos;
    const char *m_end;
};

// The bytes are needed only during the call, since every text in the result is decoded into a
// QString of its own.
JsonValue readJson(QByteArrayView bytes)
{
    return JsonReader(bytes).readDocument();
}

} // namespace wenlo::Wire
