#pragma once

// Table-driven JSON coding, equality and hashing of the wire types.
//
// A record declares its key table once, and everything else walks it:
//
//     struct Source {
//         KindPayload kind;
//         QString title;
//         std::optional<QString> url;
//         static constexpr auto wireKeys()
//         {
//             return Wire::keys(Wire::key(u"kind", &Source::kind),
//                               Wire::key(u"title", &Source::title),
//                               Wire::key(u"url", &Source::url));
//         }
//     };
//
// A member of type std::optional is an optional property (left out when
// absent, absent when missing or null); every other member is required.
// `static constexpr bool wireClosed = true;` makes a record reject keys its
// table does not name. The other shapes:
//   - Wire::merged(&T::value1): an allOf member, read from and written into
//     the record's own JSON object;
//   - Wire::otherKeys(&T::additionalProperties): every key the table does not
//     name, as a QMap<QString, V> (typed) or a Wire::JsonObject (free-form);
//   - `static constexpr auto wireWrapped() { return &T::value1; }`: a
//     one-member wrapper coded exactly as its member;
//   - Wire::OneOf<A, B, ...>: tries A, B, ... in order; with
//     `wireDiscriminatorKey` and `wireDiscriminatorValues` it picks the
//     alternative by the text under that key instead;
//   - Wire::Boxed<Contents>: a copy-on-write box for recursive records;
//   - enumerations with a name table (EnumNames.h): closed sets of texts.
//
// Equality compares texts by canonical equivalence, doubles numerically,
// maps regardless of order; hashing follows the same rules (Hasher.h).

#include "DecodingError.h"
#include "EnumNames.h"
#include "FlexibleDateTranscoder.h"
#include "Hasher.h"
#include "Json.h"

#include <QDateTime>
#include <QDebug>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace wenlo::Wire {

// ---------------------------------------------------------------------------
// The decoding position, and the first failure
//
// Decoding itself never throws: each decode returns false on failure, up to
// the entry point, which throws once. A oneOf tries alternatives that do not
// fit, and an exception for each of them, with its error text, cost far more
// than the decoding (several times more again under the sanitizers).

class Decoder
{
public:
    // A decoder that keeps errors makes the DecodingError of its first
    // failure; one that does not only notes that something failed.
    explicit Decoder(bool keepsErrors = true) : m_keepsErrors(keepsErrors) { }

    // Keeps one step of the coding path for as long as it lives. A step past
    // maxJsonDepth is not entered: the decoder has failed.
    class Step
    {
    public:
        Step(Decoder &decoder, bool entered) : m_decoder(decoder), m_entered(entered) { }
        ~Step()
        {
            if (m_entered)
                m_decoder.m_path.pop_back();
        }
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

        bool entered() const { return m_entered; }

    private:
        Decoder &m_decoder;
        bool m_entered;
    };

    [[nodiscard]] Step at(QStringView key) { return push({key, -1}); }
    [[nodiscard]] Step at(qsizetype index) { return push({{}, index}); }

    QStringList codingPath() const;

    bool keepsErrors() const { return m_keepsErrors; }
    bool failed() const { return m_failed; }

    // Notes a failure here and returns false. `describe` gives the error's
    // description; it is called only when the error is kept.
    template <class Describe>
    bool fail(DecodingError::Kind kind, Describe &&describe)
    {
        if (m_keepsErrors && !m_failed)
            keep(kind, describe(), {});
        m_failed = true;
        return false;
    }
    // The same with the failures that led to this one (a oneOf's attempts).
    bool failWith(DecodingError::Kind kind, QString description, QList<DecodingError> underlying);
    // Null where a value is required gives "value not found"; anything else
    // of the wrong kind "type mismatch". Returns false.
    bool failKind(const JsonValue &found, QStringView expected);

    // Runs `decode` as a try whose failure is no error (a oneOf alternative):
    // no error is made for it, and the decoder has not failed afterwards.
    template <class Decode>
    bool attempt(Decode &&decode)
    {
        const bool keeps = std::exchange(m_keepsErrors, false);
        const bool decoded = decode();
        m_keepsErrors = keeps;
        m_failed = false;
        return decoded;
    }

    // The error of the failure, which the decoder forgets; only after a
    // failure, in a decoder that keeps errors.
    DecodingError takeError();

private:
    struct Item {
        QStringView key;
        qsizetype index;
    };

    Step push(Item item);
    void keep(DecodingError::Kind kind, QString description, QList<DecodingError> underlying);

    std::vector<Item> m_path;
    bool m_keepsErrors;
    bool m_failed = false;
    std::optional<DecodingError> m_error;
};

// ---------------------------------------------------------------------------
// Key tables

template <class T, class M>
struct Key {
    QStringView name;
    M T::*member;
    bool secret = false; // a credential: debug prints mask it
};

template <class T, class M>
struct Merged {
    M T::*member;
};

template <class T, class M>
struct OtherKeys {
    M T::*member;
};

template <class T, class M>
constexpr Key<T, M> key(QStringView name, M T::*member)
{
    return {name, member};
}

template <class T, class M>
constexpr Key<T, M> secretKey(QStringView name, M T::*member)
{
    return {name, member, true};
}

template <class T, class M>
constexpr Merged<T, M> merged(M T::*member)
{
    return {member};
}

template <class T, class M>
constexpr OtherKeys<T, M> otherKeys(M T::*member)
{
    return {member};
}

template <class... Entries>
constexpr auto keys(Entries... entries)
{
    return std::tuple<Entries...>(entries...);
}

// ---------------------------------------------------------------------------
// Shapes

template <class T>
concept Record = requires { T::wireKeys(); };

template <class T>
concept Wrapper = requires { T::wireWrapped(); };

struct OneOfBase {
};

// One of several alternatives, held in `value`; named types derive from it
// (`struct FieldValue : Wire::OneOf<...> { using OneOf::OneOf; };`).
template <class... Alternatives>
struct OneOf : OneOfBase {
    using Variant = std::variant<Alternatives...>;

    OneOf() = default;
    template <class A>
        requires std::is_constructible_v<Variant, A &&>
                 && (!std::is_base_of_v<OneOfBase, std::remove_cvref_t<A>>)
    OneOf(A &&alternative) : value(std::forward<A>(alternative))
    {
    }
    template <size_t I, class... Args>
    explicit OneOf(std::in_place_index_t<I> index, Args &&...args)
        : value(index, std::forward<Args>(args)...)
    {
    }

    // The alternative at position I, or nothing.
    template <size_t I>
    const auto *getIf() const
    {
        return std::get_if<I>(&value);
    }

    Variant value;
};

template <class T>
concept OneOfType = std::is_base_of_v<OneOfBase, T>;

template <class T>
concept Discriminated = OneOfType<T> && requires {
    T::wireDiscriminatorKey;
    T::wireDiscriminatorValues;
};

struct BoxedBase {
};

// A record held in a shared box, so that it can hold values of its own type.
// Copies share the box until one of them is changed.
template <class Contents>
class Boxed : public BoxedBase
{
public:
    using ContentsType = Contents;

    Boxed() : m_box(std::make_shared<Contents>()) { }
    Boxed(Contents contents) : m_box(std::make_shared<Contents>(std::move(contents))) { }

    const Contents &contents() const { return *m_box; }
    const Contents *operator->() const { return m_box.get(); }
    // The contents for changing; a box that other copies share is copied first.
    Contents &edit()
    {
        if (m_box.use_count() != 1)
            m_box = std::make_shared<Contents>(*m_box);
        return *m_box;
    }

private:
    std::shared_ptr<Contents> m_box;
};

template <class T>
concept BoxedType = std::is_base_of_v<BoxedBase, T>;

template <class T>
concept Shape = Record<T> || Wrapper<T> || OneOfType<T> || BoxedType<T>;

// ---------------------------------------------------------------------------
// Coding of each kind of value: decode, encode, equal, hash. `decode` reads
// into a value-initialised `out` and returns whether it could (see Decoder).

template <class T>
struct Coding;

template <class T>
concept Optional = requires { typename T::value_type; } && std::is_same_v<T, std::optional<typename T::value_type>>;

template <>
struct Coding<QString> {
    static bool decode(const JsonValue &json, Decoder &decoder, QString &out)
    {
        if (!json.isString())
            return decoder.failKind(json, u"String");
        out = json.toString();
        return true;
    }
    static JsonValue encode(const QString &value) { return value; }
    static bool equal(const QString &a, const QString &b) { return textEqual(a, b); }
    static void hash(Hasher &hasher, const QString &value) { hasher.feed(value); }
};

template <>
struct Coding<bool> {
    static bool decode(const JsonValue &json, Decoder &decoder, bool &out)
    {
        if (!json.isBool())
            return decoder.failKind(json, u"Bool");
        out = json.toBool();
        return true;
    }
    static JsonValue encode(bool value) { return value; }
    static bool equal(bool a, bool b) { return a == b; }
    static void hash(Hasher &hasher, bool value) { hasher.feed(value); }
};

template <>
struct Coding<qint64> {
    static bool decode(const JsonValue &json, Decoder &decoder, qint64 &out);
    static JsonValue encode(qint64 value) { return value; }
    static bool equal(qint64 a, qint64 b) { return a == b; }
    static void hash(Hasher &hasher, qint64 value) { hasher.feed(value); }
};

template <>
struct Coding<double> {
    static bool decode(const JsonValue &json, Decoder &decoder, double &out)
    {
        if (!json.isNumber())
            return decoder.failKind(json, u"Double");
        out = json.toDouble();
        return true;
    }
    static JsonValue encode(double value) { return value; }
    static bool equal(double a, double b) { return a == b; }
    static void hash(Hasher &hasher, double value) { hasher.feed(value); }
};

template <>
struct Coding<QDateTime> {
    static bool decode(const JsonValue &json, Decoder &decoder, QDateTime &out);
    static JsonValue encode(const QDateTime &value) { return FlexibleDateTranscoder::encode(value); }
    static bool equal(const QDateTime &a, const QDateTime &b)
    {
        return a.toMSecsSinceEpoch() == b.toMSecsSinceEpoch();
    }
    static void hash(Hasher &hasher, const QDateTime &value) { hasher.feed(value.toMSecsSinceEpoch()); }
};

// The free-form JSON value and object.
template <>
struct Coding<JsonValue> {
    static bool decode(const JsonValue &json, Decoder &, JsonValue &out)
    {
        out = json;
        return true;
    }
    static JsonValue encode(const JsonValue &value) { return value; }
    static bool equal(const JsonValue &a, const JsonValue &b) { return a == b; }
    static void hash(Hasher &hasher, const JsonValue &value) { hashJson(hasher, value); }
};

template <>
struct Coding<JsonObject> {
    static bool decode(const JsonValue &json, Decoder &decoder, JsonObject &out)
    {
        if (!json.isObject())
            return decoder.failKind(json, u"Object");
        out = json.toObject();
        return true;
    }
    static JsonValue encode(const JsonObject &value) { return value; }
    static bool equal(const JsonObject &a, const JsonObject &b) { return a == b; }
    static void hash(Hasher &hasher, const JsonObject &value) { hashJson(hasher, value); }
};

QString enumValueError(QStringView text, const QStringList &cases);

template <NamedEnum E>
struct Coding<E> {
    static bool decode(const JsonValue &json, Decoder &decoder, E &out)
    {
        if (!json.isString())
            return decoder.failKind(json, u"String");
        if (auto value = fromWireName<E>(json.toString())) {
            out = *value;
            return true;
        }
        return decoder.fail(DecodingError::Kind::dataCorrupted, [&] {
            QStringList cases;
            for (const auto &entry : enumTable(E {}))
                cases.append(entry.name.toString());
            return enumValueError(json.toString(), cases);
        });
    }
    static JsonValue encode(E value) { return wireString(value); }
    static bool equal(E a, E b) { return a == b; }
    static void hash(Hasher &hasher, E value) { hasher.feed(wireString(value)); }
};

// Present or absent as a whole value: null reads as absent. Properties use
// their own rule (an absent optional property leaves its key out).
template <class T>
struct Coding<std::optional<T>> {
    static bool decode(const JsonValue &json, Decoder &decoder, std::optional<T> &out)
    {
        if (json.isNull())
            return true;
        return Coding<T>::decode(json, decoder, out.emplace(T {}));
    }
    static JsonValue encode(const std::optional<T> &value)
    {
        return value ? Coding<T>::encode(*value) : JsonValue();
    }
    static bool equal(const std::optional<T> &a, const std::optional<T> &b)
    {
        if (a.has_value() != b.has_value())
            return false;
        return !a || Coding<T>::equal(*a, *b);
    }
    static void hash(Hasher &hasher, const std::optional<T> &value)
    {
        hasher.feedByte(value ? 1 : 0);
        if (value)
            Coding<T>::hash(hasher, *value);
    }
};

template <class List>
struct SequenceCoding {
    using Element = typename List::value_type;

    static bool decode(const JsonValue &json, Decoder &decoder, List &list)
    {
        if (!json.isArray())
            return decoder.failKind(json, u"Array");
        const JsonArray &array = json.toArray();
        list.reserve(array.size());
        qsizetype index = 0;
        for (const JsonValue &item : array) {
            const auto step = decoder.at(index++);
            if (!step.entered() || !Coding<Element>::decode(item, decoder, list.emplace_back()))
                return false;
        }
        return true;
    }
    static JsonValue encode(const List &list)
    {
        JsonArray array;
        array.reserve(qsizetype(list.size()));
        for (const Element &item : list)
            array.append(Coding<Element>::encode(item));
        return array;
    }
    static bool equal(const List &a, const List &b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < size_t(a.size()); ++i)
            if (!Coding<Element>::equal(a[i], b[i]))
                return false;
        return true;
    }
    static void hash(Hasher &hasher, const List &list)
    {
        hasher.feed(qint64(list.size()));
        for (const Element &item : list)
            Coding<Element>::hash(hasher, item);
    }
};

template <class T>
struct Coding<QList<T>> : SequenceCoding<QList<T>> {
};

// For recursive records: a std::vector may hold its own, still incomplete, type.
template <class T>
struct Coding<std::vector<T>> : SequenceCoding<std::vector<T>> {
};

// A map with free text keys: every key of the JSON object is an entry.
template <class V>
struct Coding<QMap<QString, V>> {
    using Map = QMap<QString, V>;

    static bool decode(const JsonValue &json, Decoder &decoder, Map &map)
    {
        if (!json.isObject())
            return decoder.failKind(json, u"Object");
        for (const auto &[key, value] : json.toObject())
            if (!insert(map, key, value, decoder))
                return false;
        return true;
    }
    static bool insert(Map &map, const QString &key, const JsonValue &value, Decoder &decoder)
    {
        const auto step = decoder.at(key);
        V decoded {};
        if (!step.entered() || !Coding<V>::decode(value, decoder, decoded))
            return false;
        map.insert(key, std::move(decoded));
        return true;
    }
    static JsonValue encode(const Map &map)
    {
        JsonObject object;
        object.reserve(map.size());
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.appendNew(it.key(), Coding<V>::encode(it.value()));
        return object;
    }
    static bool equal(const Map &a, const Map &b)
    {
        if (a.size() != b.size())
            return false;
        for (auto it = a.cbegin(); it != a.cend(); ++it) {
            const auto other = b.constFind(it.key());
            if (other == b.cend() || !Coding<V>::equal(it.value(), other.value()))
                return false;
        }
        return true;
    }
    // Each entry is hashed on its own copy of the hasher; the results are
    // combined without regard to order.
    static void hash(Hasher &hasher, const Map &map)
    {
        quint64 combined = 0;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            Hasher entry = hasher;
            Coding<QString>::hash(entry, it.key());
            Coding<V>::hash(entry, it.value());
            combined ^= entry.finalize();
        }
        hasher.feed(qint64(combined));
    }
};

// ---------------------------------------------------------------------------
// Records

template <class Entry>
struct EntryTraits;

template <class T, class M>
struct EntryTraits<Key<T, M>> {
    static bool names(const Key<T, M> &entry, QStringView key) { return entry.name == key; }
};

template <class T, class M>
struct EntryTraits<Merged<T, M>> {
    static bool names(const Merged<T, M> &, QStringView key);
};

template <class T, class M>
struct EntryTraits<OtherKeys<T, M>> {
    static bool names(const OtherKeys<T, M> &, QStringView) { return false; }
};

template <class T>
concept ClosedRecord = Record<T> && requires { requires T::wireClosed; };

QString unknownKeysError(const QStringList &unknownKeys);

// While a MaskSecrets lives on this thread, encoding writes "(secret)" for
// every member that its table marks as secret: for debug prints only.
bool maskingSecrets();
class MaskSecrets
{
public:
    MaskSecrets();
    ~MaskSecrets();
    MaskSecrets(const MaskSecrets &) = delete;
    MaskSecrets &operator=(const MaskSecrets &) = delete;
};

template <Record T>
struct Coding<T> {
    // Whether the table (with the tables of merged members) names a key.
    static bool names(QStringView key)
    {
        return std::apply(
            [&](const auto &...entries) {
                return (EntryTraits<std::remove_cvref_t<decltype(entries)>>::names(entries, key) || ...);
            },
            T::wireKeys());
    }

    // The keys of the table in declaration order, merged members' included.
    static void appendKeys(QStringList &names)
    {
        std::apply([&](const auto &...entries) { (appendKey(names, entries), ...); }, T::wireKeys());
    }

    static bool decode(const JsonValue &json, Decoder &decoder, T &out)
    {
        if (!json.isObject())
            return decoder.failKind(json, u"Object");
        return decodeFrom(json.toObject(), decoder, out);
    }

    static bool decodeFrom(const JsonObject &object, Decoder &decoder, T &out)
    {
        size_t hint = 0;
        const bool complete = std::apply(
            [&](const auto &...entries) { return (read(out, entries, object, hint, decoder) && ...); },
            T::wireKeys());
        if constexpr (ClosedRecord<T>)
            return complete && rejectUnknownKeys(object, decoder);
        return complete;
    }

    static JsonValue encode(const T &value)
    {
        JsonObject object;
        encodeInto(object, value);
        return object;
    }

    static void encodeInto(JsonObject &object, const T &value)
    {
        std::apply([&](const auto &...entries) { (write(object, value, entries), ...); }, T::wireKeys());
    }

    static bool equal(const T &a, const T &b)
    {
        return std::apply(
            [&](const auto &...entries) {
                return (memberEqual(a.*(entries.member), b.*(entries.member)) && ...);
            },
            T::wireKeys());
    }

    static void hash(Hasher &hasher, const T &value)
    {
        std::apply(
            [&](const auto &...entries) {
                (Coding<std::remove_cvref_t<decltype(value.*(entries.member))>>::hash(hasher, value.*(entries.member)),
                 ...);
            },
            T::wireKeys());
    }

private:
    template <class M>
    static void appendKey(QStringList &names, const Key<T, M> &entry)
    {
        names.append(entry.name.toString());
    }
    template <class M>
    static void appendKey(QStringList &names, const Merged<T, M> &)
    {
        Coding<M>::appendKeys(names);
    }
    template <class M>
    static void appendKey(QStringList &, const OtherKeys<T, M> &)
    {
    }

    template <class M>
    static bool memberEqual(const M &a, const M &b)
    {
        return Coding<M>::equal(a, b);
    }

    template <class M>
    static bool read(T &result, const Key<T, M> &entry, const JsonObject &object, size_t &hint,
                     Decoder &decoder)
    {
        const JsonValue *json = object.find(entry.name, hint);
        const auto step = decoder.at(entry.name);
        if (!step.entered())
            return false;
        M &member = result.*(entry.member);
        if constexpr (Optional<M>) {
            if (!json || json->isNull())
                return true;
            // emplace(value) rather than emplace(): the type trait behind the
            // latter finds nested records not yet default-constructible.
            return Coding<typename M::value_type>::decode(*json, decoder, member.emplace(typename M::value_type {}));
        } else {
            if (!json)
                return decoder.fail(DecodingError::Kind::keyNotFound, [&] {
                    return QStringLiteral("No value associated with key \"%1\".").arg(entry.name);
                });
            return Coding<M>::decode(*json, decoder, member);
        }
    }

    template <class M>
    static bool read(T &result, const Merged<T, M> &entry, const JsonObject &object, size_t &,
                     Decoder &decoder)
    {
        return Coding<M>::decodeFrom(object, decoder, result.*(entry.member));
    }

    template <class M>
    static bool read(T &result, const OtherKeys<T, M> &entry, const JsonObject &object, size_t &,
                     Decoder &decoder)
    {
        M &others = result.*(entry.member);
        for (const auto &[key, value] : object) {
            if (names(key))
                continue;
            if constexpr (std::is_same_v<M, JsonObject>)
                others.appendNew(key, value);
            else if (!Coding<M>::insert(others, key, value, decoder))
                return false;
        }
        return true;
    }

    template <class M>
    static void write(JsonObject &object, const T &value, const Key<T, M> &entry)
    {
        const M &member = value.*(entry.member);
        if (entry.secret && maskingSecrets()) {
            if constexpr (Optional<M>) {
                if (!member)
                    return;
            }
            object.insert(entry.name.toString(), QStringLiteral("(secret)"));
            return;
        }
        if constexpr (Optional<M>) {
            if (member)
                object.insert(entry.name.toString(), Coding<typename M::value_type>::encode(*member));
        } else {
            object.insert(entry.name.toString(), Coding<M>::encode(member));
        }
    }

    template <class M>
    static void write(JsonObject &object, const T &value, const Merged<T, M> &entry)
    {
        Coding<M>::encodeInto(object, value.*(entry.member));
    }

    template <class M>
    static void write(JsonObject &object, const T &value, const OtherKeys<T, M> &entry)
    {
        const JsonValue others = Coding<M>::encode(value.*(entry.member));
        for (const auto &[key, item] : others.toObject()) {
            if (names(key))
                object.insert(key, item);
            else
                object.appendNew(key, item);
        }
    }

    static bool rejectUnknownKeys(const JsonObject &object, Decoder &decoder)
    {
        QStringList unknown;
        for (const auto &member : object)
            if (!names(member.first))
                unknown.append(member.first);
        if (unknown.isEmpty())
            return true;
        unknown.sort();
        const auto step = decoder.at(unknown.first());
        if (step.entered())
            decoder.fail(DecodingError::Kind::dataCorrupted, [&] { return unknownKeysError(unknown); });
        return false;
    }
};

template <class T, class M>
bool EntryTraits<Merged<T, M>>::names(const Merged<T, M> &, QStringView key)
{
    return Coding<M>::names(key);
}

// ---------------------------------------------------------------------------
// Wrappers, oneOf, boxes

template <Wrapper T>
struct Coding<T> {
    using Member = std::remove_cvref_t<decltype(std::declval<T>().*(T::wireWrapped()))>;

    static bool decode(const JsonValue &json, Decoder &decoder, T &out)
    {
        return Coding<Member>::decode(json, decoder, out.*(T::wireWrapped()));
    }
    static JsonValue encode(const T &value) { return Coding<Member>::encode(value.*(T::wireWrapped())); }
    static bool equal(const T &a, const T &b)
    {
        return Coding<Member>::equal(a.*(T::wireWrapped()), b.*(T::wireWrapped()));
    }
    static void hash(Hasher &hasher, const T &value) { Coding<Member>::hash(hasher, value.*(T::wireWrapped())); }
};

template <class T>
struct IsSequence : std::false_type {
};
template <class T>
struct IsSequence<QList<T>> : std::true_type {
};
template <class T>
struct IsSequence<std::vector<T>> : std::true_type {
};

// Whether the JSON value's kind could hold a T at all: a quick look that
// never fails, for passing over oneOf alternatives.
template <class T>
bool mayDecode(const JsonValue &json)
{
    if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, QDateTime> || NamedEnum<T>)
        return json.isString();
    else if constexpr (std::is_same_v<T, bool>)
        return json.isBool();
    else if constexpr (std::is_same_v<T, qint64>)
        return json.isInteger();
    else if constexpr (std::is_same_v<T, double>)
        return json.isNumber();
    else if constexpr (std::is_same_v<T, JsonObject> || Record<T>)
        return json.isObject();
    else if constexpr (IsSequence<T>::value)
        return json.isArray()
            && (json.toArray().isEmpty() || mayDecode<typename T::value_type>(json.toArray().at(0)));
    else
        return true;
}

QString noAlternativeError();
QString unknownDiscriminatorError(QStringView value);

template <OneOfType T>
struct Coding<T> {
    using Variant = typename T::Variant;
    static constexpr size_t count = std::variant_size_v<Variant>;

    static bool decode(const JsonValue &json, Decoder &decoder, T &out)
    {
        if constexpr (Discriminated<T>)
            return decodeDiscriminated(json, decoder, out, std::make_index_sequence<count>());
        else
            return decodeFirstFitting(json, decoder, out, std::make_index_sequence<count>());
    }

    static JsonValue encode(const T &value)
    {
        return std::visit(
            [](const auto &alternative) {
                return Coding<std::remove_cvref_t<decltype(alternative)>>::encode(alternative);
            },
            value.value);
    }

    // By position, so that two alternatives may share a type (an output's
    // error statuses all carry the problem response).
    static bool equal(const T &a, const T &b)
    {
        if (a.value.index() != b.value.index())
            return false;
        return equalAt(a, b, std::make_index_sequence<count>());
    }

    // The alternative's position, then its value.
    static void hash(Hasher &hasher, const T &value)
    {
        hasher.feed(qint64(value.value.index()));
        std::visit(
            [&](const auto &alternative) {
                Coding<std::remove_cvref_t<decltype(alternative)>>::hash(hasher, alternative);
            },
            value.value);
    }

private:
    template <size_t... I>
    static bool equalAt(const T &a, const T &b, std::index_sequence<I...>)
    {
        const size_t index = a.value.index();
        return ((index == I
                 && Coding<std::variant_alternative_t<I, Variant>>::equal(*std::get_if<I>(&a.value),
                                                                         *std::get_if<I>(&b.value)))
                || ...);
    }

    // Alternatives whose JSON kind cannot fit are passed over without an
    // attempt, and attempts make no errors. Only when nothing fits, and the
    // error is wanted, are all attempts made again, for their errors.
    template <size_t... I>
    static bool decodeFirstFitting(const JsonValue &json, Decoder &decoder, T &out, std::index_sequence<I...>)
    {
        if ((attempt<I>(json, decoder, out) || ...))
            return true;
        if (!decoder.keepsErrors())
            return decoder.fail(DecodingError::Kind::valueNotFound, noAlternativeError);
        QList<DecodingError> attempts;
        (collectError<I>(json, decoder, attempts), ...);
        return decoder.failWith(DecodingError::Kind::valueNotFound, noAlternativeError(), std::move(attempts));
    }

    template <size_t I>
    static bool attempt(const JsonValue &json, Decoder &decoder, T &out)
    {
        using A = std::variant_alternative_t<I, Variant>;
        if (!mayDecode<A>(json))
            return false;
        return decoder.attempt([&] { return Coding<A>::decode(json, decoder, out.value.template emplace<I>(A {})); });
    }

    template <size_t I>
    static void collectError(const JsonValue &json, Decoder &decoder, QList<DecodingError> &attempts)
    {
        using A = std::variant_alternative_t<I, Variant>;
        A ignored {};
        if (!Coding<A>::decode(json, decoder, ignored))
            attempts.append(decoder.takeError());
    }

    template <size_t... I>
    static bool decodeDiscriminated(const JsonValue &json, Decoder &decoder, T &out, std::index_sequence<I...>)
    {
        static_assert(std::size(T::wireDiscriminatorValues) == count);
        if (!json.isObject())
            return decoder.failKind(json, u"Object");
        QString tag;
        {
            const JsonValue *found = json.toObject().find(T::wireDiscriminatorKey);
            const auto step = decoder.at(T::wireDiscriminatorKey);
            if (!step.entered())
                return false;
            if (!found)
                return decoder.fail(DecodingError::Kind::keyNotFound, [] {
                    return QStringLiteral("No value associated with key \"%1\".").arg(T::wireDiscriminatorKey);
                });
            if (!Coding<QString>::decode(*found, decoder, tag))
                return false;
        }
        bool decoded = false;
        const bool known = ((tag == T::wireDiscriminatorValues[I]
                             && (decoded = Coding<std::variant_alternative_t<I, Variant>>::decode(
                                     json, decoder, out.value.template emplace<I>(std::variant_alternative_t<I, Variant> {})),
                                 true))
                            || ...);
        if (known)
            return decoded;
        const auto step = decoder.at(T::wireDiscriminatorKey);
        if (step.entered())
            decoder.fail(DecodingError::Kind::keyNotFound, [&] { return unknownDiscriminatorError(tag); });
        return false;
    }
};

template <BoxedType T>
struct Coding<T> {
    using Contents = typename T::ContentsType;

    static bool decode(const JsonValue &json, Decoder &decoder, T &out)
    {
        return Coding<Contents>::decode(json, decoder, out.edit());
    }
    static JsonValue encode(const T &value) { return Coding<Contents>::encode(value.contents()); }
    static bool equal(const T &a, const T &b)
    {
        return &a.contents() == &b.contents() || Coding<Contents>::equal(a.contents(), b.contents());
    }
    static void hash(Hasher &hasher, const T &value) { Coding<Contents>::hash(hasher, value.contents()); }
};

// ---------------------------------------------------------------------------
// Entry points

// Throws DecodingError.
template <class T>
T decode(const JsonValue &json)
{
    Decoder decoder;
    T value {};
    if (!Coding<T>::decode(json, decoder, value))
        throw decoder.takeError();
    return value;
}

// The same without throwing: nothing when the JSON does not fit T. With
// `error`, a failure leaves its error there; without, no error is made at
// all, which is cheaper when trying several types.
template <class T>
std::optional<T> tryDecode(const JsonValue &json, std::optional<DecodingError> *error = nullptr)
{
    Decoder decoder(error != nullptr);
    std::optional<T> value(T {});
    if (Coding<T>::decode(json, decoder, *value))
        return value;
    if (error)
        error->emplace(decoder.takeError());
    return std::nullopt;
}

// Reads the bytes as JSON and decodes them; throws DecodingError.
template <class T>
T fromJson(QByteArrayView bytes)
{
    return decode<T>(readJson(bytes));
}

template <class T>
JsonValue encode(const T &value)
{
    return Coding<T>::encode(value);
}

template <class T>
QByteArray toJson(const T &value, JsonFormat format = JsonFormat::compact)
{
    return writeJson(encode(value), format);
}

// A record's JSON keys in declaration order (its coding keys).
template <Record T>
QStringList codingKeys()
{
    QStringList names;
    Coding<T>::appendKeys(names);
    return names;
}

template <class T>
bool equal(const T &a, const T &b)
{
    return Coding<T>::equal(a, b);
}

template <class T>
size_t hashValue(const T &value, size_t seed = 0)
{
    Hasher hasher(seed);
    Coding<T>::hash(hasher, value);
    return hasher.finalize();
}

// Every wire type compares, hashes and prints through its table. The
// namespaces of wire types bring these in with using-declarations.
template <Shape T>
bool operator==(const T &a, const T &b)
{
    return Coding<T>::equal(a, b);
}

// Two arguments only: Qt's own one-argument fallback stays out of the way.
template <Shape T>
size_t qHash(const T &value, size_t seed)
{
    return hashValue(value, seed);
}

// Compact JSON, with secrets masked.
template <Shape T>
QDebug operator<<(QDebug debug, const T &value)
{
    QDebugStateSaver saver(debug);
    const MaskSecrets masking;
    debug.noquote() << QString::fromUtf8(toJson(value));
    return debug;
}

} // namespace wenlo::Wire

// The namespaces of the wire types find these by argument-dependent lookup.
namespace wenlo::Components::Schemas {
using Wire::operator==;
using Wire::operator<<;
using Wire::qHash;
} // namespace wenlo::Components::Schemas

namespace wenlo::Components::Responses {
using Wire::operator==;
using Wire::operator<<;
using Wire::qHash;
} // namespace wenlo::Components::Responses

namespace wenlo::Operations {
using Wire::operator==;
using Wire::operator<<;
using Wire::qHash;
} // namespace wenlo::Operations
